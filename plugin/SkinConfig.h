#pragma once
// The toolkit skin is built once the dialog builder is part of the toolkit; until then the
// plug-in answers every Attach with its failure text.
#if defined(__has_include)
#if __has_include("ui/markup/DialogBuilder.h")
#define VANTREL_TOOLKIT_SKIN 1
#endif
#endif
#ifndef VANTREL_TOOLKIT_SKIN
#define VANTREL_TOOLKIT_SKIN 0
#endif
