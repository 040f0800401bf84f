; VantrelUI.nsh: lays a VantrelUI skin over a standard NSIS wizard.
;
; The installer keeps its own pages and logic; the plug-in hides the wizard's controls,
; shows the skin in their place and mirrors them. A script needs three things:
;
;   1. Attach in the GUI-init callback, Detach in the GUI-end callback.
;   2. In the show function of every page: the page macro (ShowPage and the Binds).
;   3. Unicode true and the plug-in folder (!addplugindir /x86-unicode ...).
;
; The skin is a folder or, quicker to start, one zip archive of that folder's contents (any
; zip tool, stored or deflated entries: "zip -r ../skin.zip ." in the skin folder, or
; "cmake -E tar cf ../skin.zip --format=zip ." there). Every macro that takes a skin takes either.
;
; Modern UI 2, in a few lines:
;
;   !include "MUI2.nsh"
;   !include "VantrelUI.nsh"
;   !insertmacro VANTRELUI_MUI2_INIT "skin.zip" "1.0"  ; before the first MUI page
;   !insertmacro VANTRELUI_MUI2_PAGE_WELCOME
;   !insertmacro VANTRELUI_MUI2_PAGE_DIRECTORY
;   !insertmacro VANTRELUI_MUI2_PAGE_INSTFILES
;   !insertmacro VANTRELUI_MUI2_PAGE_FINISH
;
; Without Modern UI:
;
;   !include "VantrelUI.nsh"
;   Function .onGUIInit
;     !insertmacro VantrelUI_Attach "skin.zip" "1.0"
;   FunctionEnd
;   Function .onGUIEnd
;     !insertmacro VantrelUI_Detach
;   FunctionEnd
;   !insertmacro VANTRELUI_PAGE_DIRECTORY "Choose a folder" "Where should it go?"
;   !insertmacro VANTRELUI_PAGE_INSTFILES "Installing" "Please wait."
;
; Page names the skin knows: welcome, license, components, directory, startmenu,
; maintenance (options), progress, finish, uninstall. Control names the script can bind:
; path, space, choice1, choice2, run, shortcut, readme, deleteData, accept, decline,
; startMenuFolder, noShortcuts, and any label, link or field of the page (the Modern UI
; macros bind welcomeText, finishText, link, folder and folderLabel). Bindings last until
; the next page is shown.
;
; The license, components and start menu pages show in the skin with their macros
; (VANTRELUI_MUI2_PAGE_LICENSE, _COMPONENTS, _STARTMENU). A page without a page macro (a
; custom nsDialogs page, another plug-in's page, a Modern UI page inserted plainly) is
; never hidden: the plug-in shows the
; wizard's own page inside the layout's "nativePage" container, or, for a layout without
; one, in the wizard's own look until the next page with a macro.

!ifndef VANTRELUI_NSH
!define VANTRELUI_NSH

!include "LogicLib.nsh"

!if ${NSIS_CHAR_SIZE} < 2
  !error "VantrelUI needs a Unicode installer: add 'Unicode true' before including VantrelUI.nsh"
!endif

!ifndef VANTRELUI_SKIN_SUBDIR
  ; Folder below $PLUGINSDIR that receives the skin files at run time (a zip skin becomes
  ; this name with ".zip" in $PLUGINSDIR).
  !define VANTRELUI_SKIN_SUBDIR "VantrelUI-skin"
!endif

Var VantrelUI.Result   ; "ok" while the skin is attached, else the plug-in's answer
Var VantrelUI.Dialog   ; the current page's inner dialog
Var VantrelUI.Item     ; scratch handle for bindings
Var VantrelUI.OutDir   ; $OUTDIR kept across the skin extraction

!ifndef VANTRELUI_INSTALLED_SUBDIR
  ; Folder below $INSTDIR that keeps the plug-in and the skin for the uninstaller
  ; (VANTRELUI_INSTALLED_SKIN, below).
  !define VANTRELUI_INSTALLED_SUBDIR "VantrelUI"
!endif

; ---- a smaller uninstaller (optional) -----------------------------------------
; By default the uninstaller carries its own copy of the plug-in and the skin, so the installer
; holds both twice. With
;   !define VANTRELUI_INSTALLED_SKIN        ; before the uninstaller's page macros
; the uninstaller carries neither: an install section keeps the installer's copies in the
; installed folder (!insertmacro VantrelUI_InstallSkin, after SetOutPath "$INSTDIR"), the
; uninstaller copies them to its own $PLUGINSDIR when it starts and the uninstall section
; removes them (!insertmacro VantrelUI_RemoveInstalledSkin). Were they not installed (a silent
; installation shows no skin and keeps none) or removed since, the uninstaller keeps its own look.

; In an install section: keeps the plug-in and the skin shown for the uninstaller.
!macro VantrelUI_InstallSkin
  ${If} ${FileExists} "$PLUGINSDIR\VantrelUI.dll"
    ${If} ${FileExists} "$PLUGINSDIR\${VANTRELUI_SKIN_SUBDIR}.zip"
      CreateDirectory "$INSTDIR\${VANTRELUI_INSTALLED_SUBDIR}"
      CopyFiles /SILENT "$PLUGINSDIR\VantrelUI.dll" "$INSTDIR\${VANTRELUI_INSTALLED_SUBDIR}"
      CopyFiles /SILENT "$PLUGINSDIR\${VANTRELUI_SKIN_SUBDIR}.zip" "$INSTDIR\${VANTRELUI_INSTALLED_SUBDIR}\skin.zip"
    ${ElseIf} ${FileExists} "$PLUGINSDIR\${VANTRELUI_SKIN_SUBDIR}\*.*"
      CreateDirectory "$INSTDIR\${VANTRELUI_INSTALLED_SUBDIR}\skin"
      CopyFiles /SILENT "$PLUGINSDIR\VantrelUI.dll" "$INSTDIR\${VANTRELUI_INSTALLED_SUBDIR}"
      CopyFiles /SILENT "$PLUGINSDIR\${VANTRELUI_SKIN_SUBDIR}\*.*" "$INSTDIR\${VANTRELUI_INSTALLED_SUBDIR}\skin"
    ${EndIf}
  ${EndIf}
!macroend

; In the uninstall section: removes what VantrelUI_InstallSkin kept (the uninstaller runs its
; own copies).
!macro VantrelUI_RemoveInstalledSkin
  RMDir /r "$INSTDIR\${VANTRELUI_INSTALLED_SUBDIR}"
!macroend

; The uninstaller's copies of the installed plug-in and skin, then Attach on them; pushes what
; Attach answers, or why there was nothing to attach.
!macro _VantrelUI_AttachInstalled VERSION
  CopyFiles /SILENT "$INSTDIR\${VANTRELUI_INSTALLED_SUBDIR}\VantrelUI.dll" "$PLUGINSDIR"
  ; The skin as it was kept: one zip, or a folder.
  ${If} ${FileExists} "$INSTDIR\${VANTRELUI_INSTALLED_SUBDIR}\skin.zip"
    CopyFiles /SILENT "$INSTDIR\${VANTRELUI_INSTALLED_SUBDIR}\skin.zip" "$PLUGINSDIR\${VANTRELUI_SKIN_SUBDIR}.zip"
    StrCpy $VantrelUI.Item "$PLUGINSDIR\${VANTRELUI_SKIN_SUBDIR}.zip"
  ${Else}
    CreateDirectory "$PLUGINSDIR\${VANTRELUI_SKIN_SUBDIR}"
    CopyFiles /SILENT "$INSTDIR\${VANTRELUI_INSTALLED_SUBDIR}\skin\*.*" "$PLUGINSDIR\${VANTRELUI_SKIN_SUBDIR}"
    StrCpy $VantrelUI.Item "$PLUGINSDIR\${VANTRELUI_SKIN_SUBDIR}"
  ${EndIf}
  ${If} ${FileExists} "$PLUGINSDIR\VantrelUI.dll"
    Push "$LANGUAGE"
    Push "${VERSION}"
    Push $VantrelUI.Item
    CallInstDLL "$PLUGINSDIR\VantrelUI.dll" Attach
  ${Else}
    Push "no installed skin"
  ${EndIf}
!macroend

; A plug-in call with its arguments pushed already (last argument first). In an uninstaller
; built with VANTRELUI_INSTALLED_SKIN it calls the copy in $PLUGINSDIR.
!macro _VantrelUI_Call FUNC
  !ifdef __UNINSTALL__ & VANTRELUI_INSTALLED_SKIN
    CallInstDLL "$PLUGINSDIR\VantrelUI.dll" ${FUNC}
  !else
    VantrelUI::${FUNC}
  !endif
!macroend

; ---- attaching and detaching ------------------------------------------------

; Extracts the skin (a compile-time path) and attaches it to the wizard. The skin is either a
; folder, whose files are all extracted, or one zip archive of that folder (a path ending in
; ".zip"), extracted as that one file and read by the plug-in from memory. The zip starts the
; installer sooner: writing a few hundred small files costs more than the skin's whole start.
; Use it in .onGUIInit / un.onGUIInit. $VantrelUI.Result receives "ok" or the reason why
; not; without a skin the installer simply keeps its own look.
!macro VantrelUI_Attach SKIN_DIR VERSION
  InitPluginsDir
  StrCpy $VantrelUI.OutDir $OUTDIR
!ifdef __UNINSTALL__ & VANTRELUI_INSTALLED_SKIN
  !insertmacro _VantrelUI_AttachInstalled "${VERSION}"
!else
  !searchparse /ignorecase /noerrors "${SKIN_DIR}|" ".zip|" _VANTRELUI_SKIN_IS_ZIP
  !ifdef _VANTRELUI_SKIN_IS_ZIP
    !undef _VANTRELUI_SKIN_IS_ZIP
    SetOutPath "$PLUGINSDIR"
    File "/oname=${VANTRELUI_SKIN_SUBDIR}.zip" "${SKIN_DIR}"
    StrCpy $OUTDIR $VantrelUI.OutDir
    ; Stack order: the skin (folder or archive) is popped first, then the version text, then the language id.
    VantrelUI::Attach "$PLUGINSDIR\${VANTRELUI_SKIN_SUBDIR}.zip" "${VERSION}" "$LANGUAGE"
  !else
    SetOutPath "$PLUGINSDIR\${VANTRELUI_SKIN_SUBDIR}"
    File /r "${SKIN_DIR}\*.*"
    StrCpy $OUTDIR $VantrelUI.OutDir
    VantrelUI::Attach "$PLUGINSDIR\${VANTRELUI_SKIN_SUBDIR}" "${VERSION}" "$LANGUAGE"
  !endif
!endif
  Pop $VantrelUI.Result
  ; Set here so that a script that uses no page macros gets no unused-variable warning.
  StrCpy $VantrelUI.Dialog 0
  StrCpy $VantrelUI.Item 0
!macroend

; Gives the wizard back its own look. Use it in .onGUIEnd / un.onGUIEnd.
!macro VantrelUI_Detach
  ${If} $VantrelUI.Result == "ok"
    !insertmacro _VantrelUI_Call Detach
    StrCpy $VantrelUI.Result ""
  ${EndIf}
!macroend

; Where the plug-in says why it could not show the skin: file, line and column of a layout
; error, or the control the layout lacks. It lies beside the plug-in in $PLUGINSDIR and exists
; only after a failed attach. To keep it: CopyFiles /SILENT "${VANTRELUI_LOG}" "$EXEDIR"
!define VANTRELUI_LOG "$PLUGINSDIR\VantrelUI.log"

; Shows that reason in a message box (skipped in silent mode); nothing while the skin is
; attached. Meant for the author's test builds, after VantrelUI_Attach.
!macro VantrelUI_ShowLog
  ${If} $VantrelUI.Result != "ok"
  ${AndIf} ${FileExists} "${VANTRELUI_LOG}"
    Push $0
    Push $1
    Push $2
    StrCpy $2 ""
    ClearErrors
    FileOpen $0 "${VANTRELUI_LOG}" r
    ${IfNot} ${Errors}
      ${Do}
        FileReadUTF16LE $0 $1
        ${IfThen} ${Errors} ${|} ${ExitDo} ${|}
        StrCpy $2 "$2$1"
      ${Loop}
      FileClose $0
      MessageBox MB_OK|MB_ICONEXCLAMATION "$2" /SD IDOK
    ${EndIf}
    Pop $2
    Pop $1
    Pop $0
  ${EndIf}
!macroend

; ---- the current page -------------------------------------------------------

; Finds the inner dialog of the page being shown (valid in a page's show function).
!macro VantrelUI_FindPageDialog
  FindWindow $VantrelUI.Dialog "#32770" "" $HWNDPARENT
!macroend

; Tells the skin which page is current. Forgets the previous page's bindings.
!macro VantrelUI_ShowPageOn NAME DIALOG TITLE DESCRIPTION
  ${If} $VantrelUI.Result == "ok"
    StrCpy $VantrelUI.Dialog "${DIALOG}"
    ; Stack order: page name, page dialog, title, description.
    Push "${DESCRIPTION}"
    Push "${TITLE}"
    Push "$VantrelUI.Dialog"
    Push "${NAME}"
    !insertmacro _VantrelUI_Call ShowPage
  ${EndIf}
!macroend

; ShowPage for the page dialog found with FindWindow.
!macro VantrelUI_ShowPage NAME TITLE DESCRIPTION
  !insertmacro VantrelUI_FindPageDialog
  !insertmacro VantrelUI_ShowPageOn "${NAME}" "$VantrelUI.Dialog" "${TITLE}" "${DESCRIPTION}"
!macroend

; Links the skin control NAME to a native control (a window handle). An empty handle
; binds nothing, so optional controls can be passed as "".
!macro VantrelUI_Bind NAME HWND
  ${If} $VantrelUI.Result == "ok"
  ${AndIf} "${HWND}" != ""
    ; Stack order: skin control name, host window handle.
    Push "${HWND}"
    Push "${NAME}"
    !insertmacro _VantrelUI_Call Bind
  ${EndIf}
!macroend

; Binds NAME to the control with the dialog id ID on the current page dialog.
!macro VantrelUI_BindItem NAME ID
  ${If} $VantrelUI.Result == "ok"
    GetDlgItem $VantrelUI.Item $VantrelUI.Dialog ${ID}
    !insertmacro VantrelUI_Bind "${NAME}" "$VantrelUI.Item"
  ${EndIf}
!macroend

; Shows the current page in the installer's own look (for pages the skin cannot
; mirror, such as the component tree); the next page takes the window over again.
!macro VantrelUI_Suspend
  !insertmacro VantrelUI_FindPageDialog
  !insertmacro VantrelUI_SuspendOn "$VantrelUI.Dialog"
!macroend

; Suspend, naming the page dialog to show (for example a custom page's nsDialogs window).
!macro VantrelUI_SuspendOn DIALOG
  ${If} $VantrelUI.Result == "ok"
    StrCpy $VantrelUI.Dialog "${DIALOG}"
    ; Stack: the host dialog to show again.
    Push "$VantrelUI.Dialog"
    !insertmacro _VantrelUI_Call Suspend
  ${EndIf}
!macroend

; ---- standard pages (call from the page's show function) ---------------------

!macro VantrelUI_WelcomePage TITLE DESCRIPTION
  !insertmacro VantrelUI_ShowPage "welcome" "${TITLE}" "${DESCRIPTION}"
!macroend

; Directory page: the path field (1019) and the space-required text (1023); the skin's
; browse button presses the page's own browse button (1001).
!macro VantrelUI_DirectoryPage TITLE DESCRIPTION
  !insertmacro VantrelUI_ShowPage "directory" "${TITLE}" "${DESCRIPTION}"
  !insertmacro VantrelUI_BindItem "path" 1019
  !insertmacro VantrelUI_BindItem "space" 1023
!macroend

; Options page: up to two check boxes of a custom page (handles, or "").
!macro VantrelUI_OptionsPage TITLE DESCRIPTION CHECK1 CHECK2
  !insertmacro VantrelUI_ShowPage "maintenance" "${TITLE}" "${DESCRIPTION}"
  !insertmacro VantrelUI_Bind "choice1" "${CHECK1}"
  !insertmacro VantrelUI_Bind "choice2" "${CHECK2}"
!macroend

; The component tree is not mirrored: the page is the wizard's own, shown in the layout's
; "nativePage" container (or in the wizard's own look without one). Nothing to call.
!macro VantrelUI_ComponentsPage
!macroend

; License page: the skin shows the license (the page's rich edit, 1000) and mirrors the
; accept check box or the accept and decline radio buttons (1034, 1035) when the page has
; them; without them the skin's next button carries the page's "I Agree".
!macro VantrelUI_LicensePage TITLE DESCRIPTION
  !insertmacro VantrelUI_ShowPage "license" "${TITLE}" "${DESCRIPTION}"
  !insertmacro _VantrelUI_LicenseBinds
!macroend
!macro VantrelUI_LicensePageOn DIALOG TITLE DESCRIPTION
  !insertmacro VantrelUI_ShowPageOn "license" "${DIALOG}" "${TITLE}" "${DESCRIPTION}"
  !insertmacro _VantrelUI_LicenseBinds
!macroend
!macro _VantrelUI_LicenseBinds
  !insertmacro VantrelUI_BindItem "accept" 1034
  !insertmacro VantrelUI_BindItem "decline" 1035
!macroend

; Components page in the skin: the component tree (1032), the install types (1017), the
; description (1043) are read from the page; "space" mirrors the space required (1023).
; Toggling a component in the skin acts on the page's tree, so .onSelChange, install
; types, read-only sections and groups behave as in the installer's own look.
!macro VantrelUI_ComponentsPageOn DIALOG TITLE DESCRIPTION
  !insertmacro VantrelUI_ShowPageOn "components" "${DIALOG}" "${TITLE}" "${DESCRIPTION}"
  !insertmacro VantrelUI_BindItem "space" 1023
!macroend
!macro VantrelUI_SkinComponentsPage TITLE DESCRIPTION
  !insertmacro VantrelUI_FindPageDialog
  !insertmacro VantrelUI_ComponentsPageOn "$VantrelUI.Dialog" "${TITLE}" "${DESCRIPTION}"
!macroend

; Start menu page (the StartMenu plug-in's dialog, a handle): the folder edit (1002) is
; two-way with "startMenuFolder", its folder list (1004) fills "startMenuList" and the
; "do not create shortcuts" check box (1005) is mirrored by "noShortcuts".
!macro VantrelUI_StartMenuPageOn DIALOG TITLE DESCRIPTION
  !insertmacro VantrelUI_ShowPageOn "startmenu" "${DIALOG}" "${TITLE}" "${DESCRIPTION}"
  !insertmacro VantrelUI_BindItem "startMenuFolder" 1002
  !insertmacro VantrelUI_BindItem "noShortcuts" 1005
!macroend

; Install files page: progress bar, status line and detail log are mirrored by the skin.
!macro VantrelUI_InstFilesPage TITLE DESCRIPTION
  !insertmacro VantrelUI_ShowPage "progress" "${TITLE}" "${DESCRIPTION}"
!macroend

; Finish page: "run" and "shortcut" check boxes (handles, or "").
!macro VantrelUI_FinishPage TITLE DESCRIPTION RUN SHORTCUT
  !insertmacro VantrelUI_ShowPage "finish" "${TITLE}" "${DESCRIPTION}"
  !insertmacro VantrelUI_Bind "run" "${RUN}"
  !insertmacro VantrelUI_Bind "shortcut" "${SHORTCUT}"
!macroend

; Uninstaller's first page: the "deleteData" check box (a handle, or "").
!macro VantrelUI_UninstallPage TITLE DESCRIPTION DELETEDATA
  !insertmacro VantrelUI_ShowPage "uninstall" "${TITLE}" "${DESCRIPTION}"
  !insertmacro VantrelUI_Bind "deleteData" "${DELETEDATA}"
!macroend

; ---- pages without Modern UI ------------------------------------------------
; Each macro defines the show function and inserts the page. Use them at the top level.

; A fresh number for each generated function name.
!macro _VantrelUI_NextId
  !ifndef _VANTRELUI_N
    !define _VANTRELUI_N 0
  !endif
  !define /redef /math _VANTRELUI_N ${_VANTRELUI_N} + 1
!macroend

!macro _VantrelUI_PlainPage KIND UN SHOWMACRO TITLE DESCRIPTION
  !insertmacro _VantrelUI_NextId
  Function ${UN}VantrelUI.Show${_VANTRELUI_N}
    !insertmacro ${SHOWMACRO} "${TITLE}" "${DESCRIPTION}"
  FunctionEnd
  !if "${UN}" == "un."
    UninstPage ${KIND} "" ${UN}VantrelUI.Show${_VANTRELUI_N} ""
  !else
    Page ${KIND} "" ${UN}VantrelUI.Show${_VANTRELUI_N} ""
  !endif
!macroend

!macro VANTRELUI_PAGE_DIRECTORY TITLE DESCRIPTION
  !insertmacro _VantrelUI_PlainPage directory "" VantrelUI_DirectoryPage "${TITLE}" "${DESCRIPTION}"
!macroend
!macro VANTRELUI_PAGE_LICENSE TITLE DESCRIPTION
  !insertmacro _VantrelUI_PlainPage license "" VantrelUI_LicensePage "${TITLE}" "${DESCRIPTION}"
!macroend
!macro VANTRELUI_PAGE_COMPONENTS TITLE DESCRIPTION
  !insertmacro _VantrelUI_PlainPage components "" VantrelUI_SkinComponentsPage "${TITLE}" "${DESCRIPTION}"
!macroend
!macro VANTRELUI_UNPAGE_LICENSE TITLE DESCRIPTION
  !insertmacro _VantrelUI_PlainPage license "un." VantrelUI_LicensePage "${TITLE}" "${DESCRIPTION}"
!macroend
!macro VANTRELUI_UNPAGE_COMPONENTS TITLE DESCRIPTION
  !insertmacro _VantrelUI_PlainPage components "un." VantrelUI_SkinComponentsPage "${TITLE}" "${DESCRIPTION}"
!macroend
!macro VANTRELUI_PAGE_INSTFILES TITLE DESCRIPTION
  !insertmacro _VantrelUI_PlainPage instfiles "" VantrelUI_InstFilesPage "${TITLE}" "${DESCRIPTION}"
!macroend
!macro VANTRELUI_UNPAGE_CONFIRM TITLE DESCRIPTION
  !insertmacro _VantrelUI_PlainPage uninstConfirm "un." _VantrelUI_ConfirmPage "${TITLE}" "${DESCRIPTION}"
!macroend
!macro VANTRELUI_UNPAGE_INSTFILES TITLE DESCRIPTION
  !insertmacro _VantrelUI_PlainPage instfiles "un." VantrelUI_InstFilesPage "${TITLE}" "${DESCRIPTION}"
!macroend
!macro _VantrelUI_ConfirmPage TITLE DESCRIPTION
  !insertmacro VantrelUI_UninstallPage "${TITLE}" "${DESCRIPTION}" ""
  ; The folder it removes (1000) and its label, "Uninstalling from:" (1029).
  !insertmacro VantrelUI_BindItem "folder" 1000
  !insertmacro VantrelUI_BindItem "folderLabel" 1029
!macroend

; ---- Modern UI 2 --------------------------------------------------------------
; Titles and descriptions come from Modern UI's own language strings.

; Attach and detach for the installer (and, with VANTRELUI_MUI2_UNINIT, the uninstaller).
; Insert before the first MUI page macro. Defines .onGUIEnd; define VANTRELUI_NO_GUIEND
; first if the script has its own (and call VantrelUI_Detach there).
!macro VANTRELUI_MUI2_INIT SKIN_DIR VERSION
  !define VANTRELUI_MUI2_SKIN_DIR "${SKIN_DIR}"
  !define VANTRELUI_MUI2_VERSION "${VERSION}"
  !define MUI_CUSTOMFUNCTION_GUIINIT VantrelUI.onGUIInit
  Function VantrelUI.onGUIInit
    !insertmacro VantrelUI_Attach "${SKIN_DIR}" "${VERSION}"
  FunctionEnd
  !ifndef VANTRELUI_NO_GUIEND
    Function .onGUIEnd
      !insertmacro VantrelUI_Detach
    FunctionEnd
  !endif
!macroend

!macro VANTRELUI_MUI2_UNINIT
  !define MUI_CUSTOMFUNCTION_UNGUIINIT un.VantrelUI.onGUIInit
  Function un.VantrelUI.onGUIInit
    !insertmacro VantrelUI_Attach "${VANTRELUI_MUI2_SKIN_DIR}" "${VANTRELUI_MUI2_VERSION}"
  FunctionEnd
  !ifndef VANTRELUI_NO_GUIEND
    Function un.onGUIEnd
      !insertmacro VantrelUI_Detach
    FunctionEnd
  !endif
!macroend

!macro _VantrelUI_MUI2Page UN PAGE SHOWBODY
  !insertmacro _VantrelUI_MUI2PageBegin "${UN}"
  !insertmacro ${PAGE}
  !insertmacro _VantrelUI_MUI2PageEnd "${UN}" ${SHOWBODY}
!macroend
; The two halves, for the page macros that take arguments: Begin names the show function,
; the MUI page macro goes between, End defines the function after the page, which declares
; the page's variables.
!macro _VantrelUI_MUI2PageBegin UN
  !insertmacro _VantrelUI_NextId
  !define MUI_PAGE_CUSTOMFUNCTION_SHOW ${UN}VantrelUI.MuiShow${_VANTRELUI_N}
!macroend
!macro _VantrelUI_MUI2PageEnd UN SHOWBODY
  Function ${UN}VantrelUI.MuiShow${_VANTRELUI_N}
    !insertmacro ${SHOWBODY}
  FunctionEnd
!macroend

!macro _VantrelUI_MuiWelcome
  !insertmacro VantrelUI_ShowPageOn "welcome" "$mui.WelcomePage" "$(MUI_TEXT_WELCOME_INFO_TITLE)" ""
  !insertmacro VantrelUI_Bind "welcomeText" "$mui.WelcomePage.Text"
!macroend
!macro _VantrelUI_MuiUnWelcome
  !insertmacro VantrelUI_ShowPageOn "welcome" "$mui.WelcomePage" "$(MUI_UNTEXT_WELCOME_INFO_TITLE)" ""
  !insertmacro VantrelUI_Bind "welcomeText" "$mui.WelcomePage.Text"
!macroend
!macro _VantrelUI_MuiDirectory
  !insertmacro VantrelUI_DirectoryPage "$(MUI_TEXT_DIRECTORY_TITLE)" "$(MUI_TEXT_DIRECTORY_SUBTITLE)"
!macroend
!macro _VantrelUI_MuiInstFiles
  !insertmacro VantrelUI_InstFilesPage "$(MUI_TEXT_INSTALLING_TITLE)" "$(MUI_TEXT_INSTALLING_SUBTITLE)"
!macroend
!macro _VantrelUI_MuiUnInstFiles
  !insertmacro VantrelUI_InstFilesPage "$(MUI_UNTEXT_UNINSTALLING_TITLE)" "$(MUI_UNTEXT_UNINSTALLING_SUBTITLE)"
!macroend
!macro _VantrelUI_MuiFinish
  !insertmacro VantrelUI_ShowPageOn "finish" "$mui.FinishPage" "$(MUI_TEXT_FINISH_INFO_TITLE)" ""
  !insertmacro _VantrelUI_MuiFinishBinds _VANTRELUI_FINISH
!macroend
!macro _VantrelUI_MuiUnFinish
  !insertmacro VantrelUI_ShowPageOn "finish" "$mui.FinishPage" "$(MUI_UNTEXT_FINISH_INFO_TITLE)" ""
  !insertmacro _VantrelUI_MuiFinishBinds _VANTRELUI_UNFINISH
!macroend
; The finish page's text, and the check boxes and link the page was given (noted in PREFIX_RUN,
; PREFIX_README and PREFIX_LINK when the page was inserted).
!macro _VantrelUI_MuiFinishBinds PREFIX
  !insertmacro VantrelUI_Bind "finishText" "$mui.FinishPage.Text"
  !ifdef ${PREFIX}_RUN
    !insertmacro VantrelUI_Bind "run" "$mui.FinishPage.Run"
  !endif
  !ifdef ${PREFIX}_README
    ; The readme check box under its own name, and as "shortcut" for layouts made before it.
    !insertmacro VantrelUI_Bind "readme" "$mui.FinishPage.ShowReadme"
    !insertmacro VantrelUI_Bind "shortcut" "$mui.FinishPage.ShowReadme"
  !endif
  !ifdef ${PREFIX}_LINK
    !insertmacro VantrelUI_Bind "link" "$mui.FinishPage.Link"
  !endif
!macroend
!macro _VantrelUI_MuiUnConfirm
  !insertmacro VantrelUI_UninstallPage "$(MUI_UNTEXT_CONFIRM_TITLE)" "$(MUI_UNTEXT_CONFIRM_SUBTITLE)" ""
  ; The folder it removes and its label, "Uninstalling from:".
  !insertmacro VantrelUI_Bind "folder" "$mui.UnConfirmPage.Directory"
  !insertmacro VantrelUI_Bind "folderLabel" "$mui.UnConfirmPage.DirectoryText"
!macroend
!macro _VantrelUI_MuiComponents
  !insertmacro VantrelUI_ComponentsPageOn "$mui.ComponentsPage" "$(MUI_TEXT_COMPONENTS_TITLE)" "$(MUI_TEXT_COMPONENTS_SUBTITLE)"
!macroend
!macro _VantrelUI_MuiUnComponents
  !insertmacro VantrelUI_ComponentsPageOn "$mui.ComponentsPage" "$(MUI_UNTEXT_COMPONENTS_TITLE)" "$(MUI_UNTEXT_COMPONENTS_SUBTITLE)"
!macroend
!macro _VantrelUI_MuiLicense
  !insertmacro VantrelUI_LicensePageOn "$mui.LicensePage" "$(MUI_TEXT_LICENSE_TITLE)" "$(MUI_TEXT_LICENSE_SUBTITLE)"
!macroend
!macro _VantrelUI_MuiUnLicense
  !insertmacro VantrelUI_LicensePageOn "$mui.LicensePage" "$(MUI_UNTEXT_LICENSE_TITLE)" "$(MUI_UNTEXT_LICENSE_SUBTITLE)"
!macroend
!macro _VantrelUI_MuiStartMenu
  !insertmacro VantrelUI_StartMenuPageOn "$mui.StartMenuPage" "$(MUI_TEXT_STARTMENU_TITLE)" "$(MUI_TEXT_STARTMENU_SUBTITLE)"
!macroend

!macro VANTRELUI_MUI2_PAGE_WELCOME
  !insertmacro _VantrelUI_MUI2Page "" MUI_PAGE_WELCOME _VantrelUI_MuiWelcome
!macroend
!macro VANTRELUI_MUI2_PAGE_DIRECTORY
  !insertmacro _VantrelUI_MUI2Page "" MUI_PAGE_DIRECTORY _VantrelUI_MuiDirectory
!macroend
!macro VANTRELUI_MUI2_PAGE_COMPONENTS
  !insertmacro _VantrelUI_MUI2Page "" MUI_PAGE_COMPONENTS _VantrelUI_MuiComponents
!macroend
; The license page; MUI_LICENSEPAGE_CHECKBOX or MUI_LICENSEPAGE_RADIOBUTTONS give the skin's
; "accept" and "decline" their host controls.
!macro VANTRELUI_MUI2_PAGE_LICENSE LICENSE_FILE
  !insertmacro _VantrelUI_MUI2PageBegin ""
  !insertmacro MUI_PAGE_LICENSE "${LICENSE_FILE}"
  !insertmacro _VantrelUI_MUI2PageEnd "" _VantrelUI_MuiLicense
!macroend
; The start menu page: ID and VAR as for MUI_PAGE_STARTMENU.
!macro VANTRELUI_MUI2_PAGE_STARTMENU ID VAR
  !insertmacro _VantrelUI_MUI2PageBegin ""
  !insertmacro MUI_PAGE_STARTMENU ${ID} ${VAR}
  !insertmacro _VantrelUI_MUI2PageEnd "" _VantrelUI_MuiStartMenu
!macroend
!macro VANTRELUI_MUI2_UNPAGE_LICENSE LICENSE_FILE
  !insertmacro _VantrelUI_MUI2PageBegin "un."
  !insertmacro MUI_UNPAGE_LICENSE "${LICENSE_FILE}"
  !insertmacro _VantrelUI_MUI2PageEnd "un." _VantrelUI_MuiUnLicense
!macroend
!macro VANTRELUI_MUI2_UNPAGE_COMPONENTS
  !insertmacro _VantrelUI_MUI2Page "un." MUI_UNPAGE_COMPONENTS _VantrelUI_MuiUnComponents
!macroend
!macro VANTRELUI_MUI2_PAGE_INSTFILES
  !insertmacro _VantrelUI_MUI2Page "" MUI_PAGE_INSTFILES _VantrelUI_MuiInstFiles
!macroend
; The page forgets its settings once inserted: notes which check boxes and link it will have.
!macro _VantrelUI_NoteFinishParts PREFIX
  !ifdef MUI_FINISHPAGE_RUN
    !define /ifndef ${PREFIX}_RUN
  !endif
  !ifdef MUI_FINISHPAGE_SHOWREADME
    !define /ifndef ${PREFIX}_README
  !endif
  !ifdef MUI_FINISHPAGE_LINK
    !define /ifndef ${PREFIX}_LINK
  !endif
!macroend
; The finish page's "show readme" check box is mirrored by the skin's "readme" option (and by
; "shortcut"), its text by "finishText" and its link by "link".
!macro VANTRELUI_MUI2_PAGE_FINISH
  !insertmacro _VantrelUI_NoteFinishParts _VANTRELUI_FINISH
  !insertmacro _VantrelUI_MUI2Page "" MUI_PAGE_FINISH _VantrelUI_MuiFinish
!macroend
!macro VANTRELUI_MUI2_UNPAGE_WELCOME
  !insertmacro _VantrelUI_MUI2Page "un." MUI_UNPAGE_WELCOME _VantrelUI_MuiUnWelcome
!macroend
!macro VANTRELUI_MUI2_UNPAGE_CONFIRM
  !insertmacro _VantrelUI_MUI2Page "un." MUI_UNPAGE_CONFIRM _VantrelUI_MuiUnConfirm
!macroend
!macro VANTRELUI_MUI2_UNPAGE_INSTFILES
  !insertmacro _VantrelUI_MUI2Page "un." MUI_UNPAGE_INSTFILES _VantrelUI_MuiUnInstFiles
!macroend
!macro VANTRELUI_MUI2_UNPAGE_FINISH
  !insertmacro _VantrelUI_NoteFinishParts _VANTRELUI_UNFINISH
  !insertmacro _VantrelUI_MUI2Page "un." MUI_UNPAGE_FINISH _VantrelUI_MuiUnFinish
!macroend

!endif ; VANTRELUI_NSH
