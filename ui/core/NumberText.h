#pragma once

#include <string>

namespace SkinUI {

// Decimal text of an integer ("-12", "0"), without the C runtime's formatted output, which
// would link its whole formatting engine into the DLL.
std::wstring DecimalText(long long value);

} // namespace SkinUI
