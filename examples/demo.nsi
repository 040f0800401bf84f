; Vantrel Demo: a complete installer wearing the VantrelUI demo skin.
;
; makensis [-DVANTRELUI_PLUGIN_DIR=<folder of VantrelUI.dll>] [-DOUTFILE=<setup.exe>]
;          [-DVANTRELUI_SKIN=<skin folder or zip>] examples/demo.nsi
;
; Pages: welcome, license, components, directory, start menu folder, options, profile, install
; files, finish (license, components and start menu in the skin through their page macros);
; the uninstaller has its own page with a "delete my data" option, then install files and
; finish. The profile page is a plain nsDialogs page without a skin macro: the plug-in shows it
; inside the skin's frame.
; Start the installer with /LANG=2052 (or 1033, 1031, 1041, 1028, 1025) to pick its language.

Unicode true
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma

; Without VANTRELUI_PLUGIN_DIR the plug-in and the include come from the NSIS folders
; (the release zip's layout).
!ifdef VANTRELUI_PLUGIN_DIR
  !addplugindir /x86-unicode "${VANTRELUI_PLUGIN_DIR}"
!endif
!addincludedir "..\nsis"

; The skin packed into one zip by the build (skin.zip beside the plug-in) starts sooner than
; the folder's many files; without a build, the folder.
!ifndef VANTRELUI_SKIN
  !ifdef VANTRELUI_PLUGIN_DIR
    !if /FileExists "${VANTRELUI_PLUGIN_DIR}\skin.zip"
      !define VANTRELUI_SKIN "${VANTRELUI_PLUGIN_DIR}\skin.zip"
    !endif
  !endif
!endif
!ifndef VANTRELUI_SKIN
  !define VANTRELUI_SKIN "skin"
!endif
!ifndef OUTFILE
  !define OUTFILE "VantrelDemoSetup.exe"
!endif
!define PRODUCT "Vantrel Demo"
!define VERSION "1.0.0"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\VantrelDemo"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Vantrel Demo"
InstallDirRegKey HKCU "Software\Vantrel Demo" "InstallDir"
BrandingText "${PRODUCT} ${VERSION}"

!include "MUI2.nsh"
!include "nsDialogs.nsh"
!include "FileFunc.nsh"
!include "VantrelUI.nsh"

Var OptionsDialog
Var Choice1
Var Choice2
Var InstallExamples   ; option 1: install the example data
Var KeepLog           ; option 2: keep a log of this installation
Var ProfileDialog
Var ProfileName
Var ProfileStartup
Var UserName          ; profile page: the name the app greets
Var StartWithWindows  ; profile page: start the app when Windows starts
Var UninstallDialog
Var DeleteData
Var DeleteDataState
Var StartMenuFolder   ; start menu page: the folder for the shortcut

;--------------------------------
; Skin and pages

!define MUI_ABORTWARNING
!insertmacro VANTRELUI_MUI2_INIT "${VANTRELUI_SKIN}" "${VERSION}"
!insertmacro VANTRELUI_MUI2_UNINIT

; The skin shows the wizard's own welcome and finish texts.
!define MUI_WELCOMEPAGE_TEXT "$(WELCOME_TEXT)"
!insertmacro VANTRELUI_MUI2_PAGE_WELCOME
!define MUI_LICENSEPAGE_CHECKBOX
!insertmacro VANTRELUI_MUI2_PAGE_LICENSE "license.rtf"
!insertmacro VANTRELUI_MUI2_PAGE_COMPONENTS
!insertmacro VANTRELUI_MUI2_PAGE_DIRECTORY
!define MUI_STARTMENUPAGE_DEFAULTFOLDER "${PRODUCT}"
!insertmacro VANTRELUI_MUI2_PAGE_STARTMENU Application $StartMenuFolder
Page custom OptionsShow OptionsLeave
; No skin macro on this page: it is shown as the wizard draws it, inside the skin.
Page custom ProfileShow ProfileLeave
!insertmacro VANTRELUI_MUI2_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "$(RUN_TEXT)"
!define MUI_FINISHPAGE_RUN_FUNCTION RunDemo
!define MUI_FINISHPAGE_SHOWREADME
!define MUI_FINISHPAGE_SHOWREADME_TEXT "$(SHORTCUT_TEXT)"
!define MUI_FINISHPAGE_SHOWREADME_FUNCTION CreateDesktopShortcut
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED
!define MUI_FINISHPAGE_RUN_NOTCHECKED
!define MUI_FINISHPAGE_TEXT "$(FINISH_TEXT)"
!insertmacro VANTRELUI_MUI2_PAGE_FINISH

UninstPage custom un.UninstallShow un.UninstallLeave
!insertmacro VANTRELUI_MUI2_UNPAGE_INSTFILES
!insertmacro VANTRELUI_MUI2_UNPAGE_FINISH

!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "SimpChinese"
!insertmacro MUI_LANGUAGE "Japanese"
!insertmacro MUI_LANGUAGE "TradChinese"
!insertmacro MUI_LANGUAGE "German"
!insertmacro MUI_LANGUAGE "Arabic"

;--------------------------------
; Texts of our own pages

InstType "$(TYPE_FULL)"
InstType "$(TYPE_MINIMAL)"
LangString TYPE_FULL ${LANG_ENGLISH} "Full"
LangString TYPE_FULL ${LANG_SIMPCHINESE} "完全"
LangString TYPE_FULL ${LANG_JAPANESE} "フル"
LangString TYPE_FULL ${LANG_TRADCHINESE} "完整"
LangString TYPE_FULL ${LANG_GERMAN} "Vollständig"
LangString TYPE_FULL ${LANG_ARABIC} "كامل"
LangString TYPE_MINIMAL ${LANG_ENGLISH} "Minimal"
LangString TYPE_MINIMAL ${LANG_SIMPCHINESE} "最小"
LangString TYPE_MINIMAL ${LANG_JAPANESE} "最小"
LangString TYPE_MINIMAL ${LANG_TRADCHINESE} "最小"
LangString TYPE_MINIMAL ${LANG_GERMAN} "Minimal"
LangString TYPE_MINIMAL ${LANG_ARABIC} "أدنى"
LangString SEC_EXTRAS ${LANG_ENGLISH} "Extras"
LangString SEC_EXTRAS ${LANG_SIMPCHINESE} "附加内容"
LangString SEC_EXTRAS ${LANG_JAPANESE} "追加コンテンツ"
LangString SEC_EXTRAS ${LANG_TRADCHINESE} "附加內容"
LangString SEC_EXTRAS ${LANG_GERMAN} "Extras"
LangString SEC_EXTRAS ${LANG_ARABIC} "إضافات"
LangString SEC_MANUAL ${LANG_ENGLISH} "Manual"
LangString SEC_MANUAL ${LANG_SIMPCHINESE} "手册"
LangString SEC_MANUAL ${LANG_JAPANESE} "マニュアル"
LangString SEC_MANUAL ${LANG_TRADCHINESE} "手冊"
LangString SEC_MANUAL ${LANG_GERMAN} "Handbuch"
LangString SEC_MANUAL ${LANG_ARABIC} "الدليل"
LangString SEC_THEMES ${LANG_ENGLISH} "Extra themes"
LangString SEC_THEMES ${LANG_SIMPCHINESE} "额外主题"
LangString SEC_THEMES ${LANG_JAPANESE} "追加テーマ"
LangString SEC_THEMES ${LANG_TRADCHINESE} "額外主題"
LangString SEC_THEMES ${LANG_GERMAN} "Zusätzliche Designs"
LangString SEC_THEMES ${LANG_ARABIC} "سمات إضافية"
LangString DESC_MAIN ${LANG_ENGLISH} "The program and its readme; always installed."
LangString DESC_MAIN ${LANG_SIMPCHINESE} "程序及其说明文件，始终安装。"
LangString DESC_MAIN ${LANG_JAPANESE} "プログラムと説明ファイル。常にインストールされます。"
LangString DESC_MAIN ${LANG_TRADCHINESE} "程式及其說明檔，一律安裝。"
LangString DESC_MAIN ${LANG_GERMAN} "Das Programm und seine Liesmich-Datei; immer installiert."
LangString DESC_MAIN ${LANG_ARABIC} "البرنامج وملف التعليمات؛ يُثبَّت دائمًا."
LangString DESC_EXTRAS ${LANG_ENGLISH} "Optional parts of $(^NameDA)."
LangString DESC_EXTRAS ${LANG_SIMPCHINESE} "$(^NameDA) 的可选部分。"
LangString DESC_EXTRAS ${LANG_JAPANESE} "$(^NameDA) のオプション部分。"
LangString DESC_EXTRAS ${LANG_TRADCHINESE} "$(^NameDA) 的選用部分。"
LangString DESC_EXTRAS ${LANG_GERMAN} "Optionale Teile von $(^NameDA)."
LangString DESC_EXTRAS ${LANG_ARABIC} "أجزاء اختيارية من $(^NameDA)."
LangString DESC_MANUAL ${LANG_ENGLISH} "The manual as a text file."
LangString DESC_MANUAL ${LANG_SIMPCHINESE} "文本格式的手册。"
LangString DESC_MANUAL ${LANG_JAPANESE} "テキスト形式のマニュアル。"
LangString DESC_MANUAL ${LANG_TRADCHINESE} "文字格式的手冊。"
LangString DESC_MANUAL ${LANG_GERMAN} "Das Handbuch als Textdatei."
LangString DESC_MANUAL ${LANG_ARABIC} "الدليل كملف نصي."
LangString DESC_THEMES ${LANG_ENGLISH} "Two more colour themes."
LangString DESC_THEMES ${LANG_SIMPCHINESE} "另外两个配色主题。"
LangString DESC_THEMES ${LANG_JAPANESE} "追加の配色テーマ 2 種。"
LangString DESC_THEMES ${LANG_TRADCHINESE} "另外兩個配色主題。"
LangString DESC_THEMES ${LANG_GERMAN} "Zwei weitere Farbschemata."
LangString DESC_THEMES ${LANG_ARABIC} "سمتا ألوان إضافيتان."

LangString OPT_TITLE ${LANG_ENGLISH} "Options"
LangString OPT_TITLE ${LANG_SIMPCHINESE} "选项"
LangString OPT_TITLE ${LANG_JAPANESE} "オプション"
LangString OPT_TITLE ${LANG_TRADCHINESE} "選項"
LangString OPT_TITLE ${LANG_GERMAN} "Optionen"
LangString OPT_TITLE ${LANG_ARABIC} "الخيارات"
LangString OPT_SUBTITLE ${LANG_ENGLISH} "Choose how $(^NameDA) is set up."
LangString OPT_SUBTITLE ${LANG_SIMPCHINESE} "选择 $(^NameDA) 的安装方式。"
LangString OPT_SUBTITLE ${LANG_JAPANESE} "$(^NameDA) のセットアップ方法を選んでください。"
LangString OPT_SUBTITLE ${LANG_TRADCHINESE} "選擇 $(^NameDA) 的安裝方式。"
LangString OPT_SUBTITLE ${LANG_GERMAN} "Legen Sie fest, wie $(^NameDA) eingerichtet wird."
LangString OPT_SUBTITLE ${LANG_ARABIC} "اختر طريقة إعداد $(^NameDA)."
LangString OPT_CHOICE1 ${LANG_ENGLISH} "Install the example data"
LangString OPT_CHOICE1 ${LANG_SIMPCHINESE} "安装示例数据"
LangString OPT_CHOICE1 ${LANG_JAPANESE} "サンプル データをインストールする"
LangString OPT_CHOICE1 ${LANG_TRADCHINESE} "安裝範例資料"
LangString OPT_CHOICE1 ${LANG_GERMAN} "Beispieldaten installieren"
LangString OPT_CHOICE1 ${LANG_ARABIC} "تثبيت بيانات المثال"
LangString OPT_CHOICE2 ${LANG_ENGLISH} "Keep a log of this installation"
LangString OPT_CHOICE2 ${LANG_SIMPCHINESE} "保存本次安装的日志"
LangString OPT_CHOICE2 ${LANG_JAPANESE} "このインストールのログを残す"
LangString OPT_CHOICE2 ${LANG_TRADCHINESE} "保留本次安裝的記錄"
LangString OPT_CHOICE2 ${LANG_GERMAN} "Protokoll dieser Installation behalten"
LangString OPT_CHOICE2 ${LANG_ARABIC} "الاحتفاظ بسجل لهذا التثبيت"
LangString RUN_TEXT ${LANG_ENGLISH} "Open the readme"
LangString RUN_TEXT ${LANG_SIMPCHINESE} "打开说明文件"
LangString RUN_TEXT ${LANG_JAPANESE} "説明ファイルを開く"
LangString RUN_TEXT ${LANG_TRADCHINESE} "開啟說明檔"
LangString RUN_TEXT ${LANG_GERMAN} "Liesmich-Datei öffnen"
LangString RUN_TEXT ${LANG_ARABIC} "فتح ملف اقرأني"
LangString SHORTCUT_TEXT ${LANG_ENGLISH} "Create a desktop shortcut"
LangString SHORTCUT_TEXT ${LANG_SIMPCHINESE} "创建桌面快捷方式"
LangString SHORTCUT_TEXT ${LANG_JAPANESE} "デスクトップにショートカットを作成する"
LangString SHORTCUT_TEXT ${LANG_TRADCHINESE} "建立桌面捷徑"
LangString SHORTCUT_TEXT ${LANG_GERMAN} "Desktopverknüpfung erstellen"
LangString SHORTCUT_TEXT ${LANG_ARABIC} "إنشاء اختصار على سطح المكتب"
LangString UN_TITLE ${LANG_ENGLISH} "Remove $(^NameDA)"
LangString UN_TITLE ${LANG_SIMPCHINESE} "移除 $(^NameDA)"
LangString UN_TITLE ${LANG_JAPANESE} "$(^NameDA) の削除"
LangString UN_TITLE ${LANG_TRADCHINESE} "移除 $(^NameDA)"
LangString UN_TITLE ${LANG_GERMAN} "$(^NameDA) entfernen"
LangString UN_TITLE ${LANG_ARABIC} "إزالة $(^NameDA)"
LangString UN_SUBTITLE ${LANG_ENGLISH} "$(^NameDA) will be removed from $INSTDIR."
LangString UN_SUBTITLE ${LANG_SIMPCHINESE} "将从 $INSTDIR 移除 $(^NameDA)。"
LangString UN_SUBTITLE ${LANG_JAPANESE} "$(^NameDA) を $INSTDIR から削除します。"
LangString UN_SUBTITLE ${LANG_TRADCHINESE} "將從 $INSTDIR 移除 $(^NameDA)。"
LangString UN_SUBTITLE ${LANG_GERMAN} "$(^NameDA) wird aus $INSTDIR entfernt."
LangString UN_SUBTITLE ${LANG_ARABIC} "ستتم إزالة $(^NameDA) من $INSTDIR."
LangString UN_DELETEDATA ${LANG_ENGLISH} "Also delete my settings and data"
LangString UN_DELETEDATA ${LANG_SIMPCHINESE} "同时删除我的设置和数据"
LangString UN_DELETEDATA ${LANG_JAPANESE} "設定とデータも削除する"
LangString UN_DELETEDATA ${LANG_TRADCHINESE} "同時刪除我的設定和資料"
LangString UN_DELETEDATA ${LANG_GERMAN} "Auch meine Einstellungen und Daten löschen"
LangString UN_DELETEDATA ${LANG_ARABIC} "حذف إعداداتي وبياناتي أيضاً"

LangString WELCOME_TEXT ${LANG_ENGLISH} "This wizard installs $(^NameDA) on your computer. It takes less than a minute."
LangString WELCOME_TEXT ${LANG_SIMPCHINESE} "本向导将在您的计算机上安装 $(^NameDA)，整个过程不到一分钟。"
LangString WELCOME_TEXT ${LANG_JAPANESE} "このウィザードは $(^NameDA) をコンピューターにインストールします。1 分もかかりません。"
LangString WELCOME_TEXT ${LANG_TRADCHINESE} "本精靈將在您的電腦上安裝 $(^NameDA)，整個過程不到一分鐘。"
LangString WELCOME_TEXT ${LANG_GERMAN} "Dieser Assistent installiert $(^NameDA) auf Ihrem Computer. Das dauert weniger als eine Minute."
LangString WELCOME_TEXT ${LANG_ARABIC} "يثبّت هذا المعالج $(^NameDA) على جهازك. يستغرق ذلك أقل من دقيقة."
LangString FINISH_TEXT ${LANG_ENGLISH} "Choose what happens when you close this window."
LangString FINISH_TEXT ${LANG_SIMPCHINESE} "请选择关闭此窗口时要执行的操作。"
LangString FINISH_TEXT ${LANG_JAPANESE} "このウィンドウを閉じたときの動作を選んでください。"
LangString FINISH_TEXT ${LANG_TRADCHINESE} "請選擇關閉此視窗時要執行的動作。"
LangString FINISH_TEXT ${LANG_GERMAN} "Wählen Sie, was beim Schließen dieses Fensters geschieht."
LangString FINISH_TEXT ${LANG_ARABIC} "اختر ما يحدث عند إغلاق هذه النافذة."
LangString PROFILE_TITLE ${LANG_ENGLISH} "Your profile"
LangString PROFILE_TITLE ${LANG_SIMPCHINESE} "您的个人资料"
LangString PROFILE_TITLE ${LANG_JAPANESE} "プロファイル"
LangString PROFILE_TITLE ${LANG_TRADCHINESE} "您的個人資料"
LangString PROFILE_TITLE ${LANG_GERMAN} "Ihr Profil"
LangString PROFILE_TITLE ${LANG_ARABIC} "ملفك الشخصي"
LangString PROFILE_SUBTITLE ${LANG_ENGLISH} "Tell $(^NameDA) how to greet you."
LangString PROFILE_SUBTITLE ${LANG_SIMPCHINESE} "告诉 $(^NameDA) 如何称呼您。"
LangString PROFILE_SUBTITLE ${LANG_JAPANESE} "$(^NameDA) での呼び名を入力してください。"
LangString PROFILE_SUBTITLE ${LANG_TRADCHINESE} "告訴 $(^NameDA) 如何稱呼您。"
LangString PROFILE_SUBTITLE ${LANG_GERMAN} "Sagen Sie $(^NameDA), wie es Sie begrüßen soll."
LangString PROFILE_SUBTITLE ${LANG_ARABIC} "أخبر $(^NameDA) كيف يحيّيك."
LangString PROFILE_NAME ${LANG_ENGLISH} "Your name:"
LangString PROFILE_NAME ${LANG_SIMPCHINESE} "您的姓名："
LangString PROFILE_NAME ${LANG_JAPANESE} "お名前:"
LangString PROFILE_NAME ${LANG_TRADCHINESE} "您的姓名："
LangString PROFILE_NAME ${LANG_GERMAN} "Ihr Name:"
LangString PROFILE_NAME ${LANG_ARABIC} "اسمك:"
LangString PROFILE_STARTUP ${LANG_ENGLISH} "Start $(^NameDA) when Windows starts"
LangString PROFILE_STARTUP ${LANG_SIMPCHINESE} "Windows 启动时启动 $(^NameDA)"
LangString PROFILE_STARTUP ${LANG_JAPANESE} "Windows の起動時に $(^NameDA) を起動する"
LangString PROFILE_STARTUP ${LANG_TRADCHINESE} "Windows 啟動時啟動 $(^NameDA)"
LangString PROFILE_STARTUP ${LANG_GERMAN} "$(^NameDA) beim Start von Windows starten"
LangString PROFILE_STARTUP ${LANG_ARABIC} "تشغيل $(^NameDA) عند بدء تشغيل Windows"

;--------------------------------
; Start-up

Function .onInit
  StrCpy $InstallExamples ${BST_CHECKED}
  StrCpy $KeepLog ${BST_UNCHECKED}
  StrCpy $UserName "Vantrel user"
  StrCpy $StartWithWindows ${BST_UNCHECKED}
  ; /LANG=<id> picks one of the installer's languages; any other value is ignored.
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/LANG=" $R1
  ${IfNot} ${Errors}
    ${If} $R1 == "1033"
    ${OrIf} $R1 == "2052"
    ${OrIf} $R1 == "1041"
    ${OrIf} $R1 == "1028"
    ${OrIf} $R1 == "1031"
    ${OrIf} $R1 == "1025"
      StrCpy $LANGUAGE $R1
    ${EndIf}
  ${EndIf}
FunctionEnd

Function un.onInit
  StrCpy $DeleteDataState ${BST_UNCHECKED}
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/LANG=" $R1
  ${IfNot} ${Errors}
    ${If} $R1 == "1033"
    ${OrIf} $R1 == "2052"
    ${OrIf} $R1 == "1041"
    ${OrIf} $R1 == "1028"
    ${OrIf} $R1 == "1031"
    ${OrIf} $R1 == "1025"
      StrCpy $LANGUAGE $R1
    ${EndIf}
  ${EndIf}
FunctionEnd

;--------------------------------
; Options page: two check boxes the skin mirrors as "choice1" and "choice2"

Function OptionsShow
  !insertmacro MUI_HEADER_TEXT "$(OPT_TITLE)" "$(OPT_SUBTITLE)"
  nsDialogs::Create 1018
  Pop $OptionsDialog
  ${If} $OptionsDialog == error
    Abort
  ${EndIf}
  ${NSD_CreateCheckbox} 0 0 100% 12u "$(OPT_CHOICE1)"
  Pop $Choice1
  ${NSD_SetState} $Choice1 $InstallExamples
  ${NSD_CreateCheckbox} 0 18u 100% 12u "$(OPT_CHOICE2)"
  Pop $Choice2
  ${NSD_SetState} $Choice2 $KeepLog
!ifdef VANTRELUI_E2E_SUSPEND
  ; A test build that shows this one page in the installer's own look.
  !insertmacro VantrelUI_SuspendOn "$OptionsDialog"
!else
  !insertmacro VantrelUI_ShowPageOn "maintenance" "$OptionsDialog" "$(OPT_TITLE)" "$(OPT_SUBTITLE)"
  !insertmacro VantrelUI_Bind "choice1" "$Choice1"
  !insertmacro VantrelUI_Bind "choice2" "$Choice2"
!endif
  nsDialogs::Show
FunctionEnd

Function OptionsLeave
  ${NSD_GetState} $Choice1 $InstallExamples
  ${NSD_GetState} $Choice2 $KeepLog
FunctionEnd

;--------------------------------
; Profile page: a text field and a check box on a page of the wizard's own. No skin macro:
; the plug-in shows it in the skin's frame, its header as the skin's title.

Function ProfileShow
  !insertmacro MUI_HEADER_TEXT "$(PROFILE_TITLE)" "$(PROFILE_SUBTITLE)"
  nsDialogs::Create 1018
  Pop $ProfileDialog
  ${If} $ProfileDialog == error
    Abort
  ${EndIf}
  ${NSD_CreateLabel} 0 0 100% 10u "$(PROFILE_NAME)"
  Pop $0
  ${NSD_CreateText} 0 12u 160u 13u "$UserName"
  Pop $ProfileName
  ${NSD_CreateCheckbox} 0 34u 100% 12u "$(PROFILE_STARTUP)"
  Pop $ProfileStartup
  ${NSD_SetState} $ProfileStartup $StartWithWindows
  nsDialogs::Show
FunctionEnd

Function ProfileLeave
  ${NSD_GetText} $ProfileName $UserName
  ${NSD_GetState} $ProfileStartup $StartWithWindows
FunctionEnd

;--------------------------------
; Installation

Section "Vantrel Demo" SecMain
  SectionIn 1 2 RO
  ; The pauses let a person (and the screenshots) see the progress; the payload is tiny.
  DetailPrint "Preparing $INSTDIR"
  SetOutPath "$INSTDIR"
  Sleep 400
  DetailPrint "Checking the available space"
  Sleep 300
  File "payload\readme.txt"
  Sleep 400
  File "payload\VantrelDemo.cmd"
  Sleep 400
  ${If} $InstallExamples == ${BST_CHECKED}
    SetOutPath "$INSTDIR\data"
    File "payload\example.vtdemo"
    SetOutPath "$INSTDIR"
    Sleep 400
  ${EndIf}

  ; Settings live in the user's profile; the uninstaller removes them only on request.
  CreateDirectory "$APPDATA\Vantrel Demo"
  WriteINIStr "$APPDATA\Vantrel Demo\settings.ini" "demo" "installed" "$INSTDIR"
  WriteINIStr "$APPDATA\Vantrel Demo\settings.ini" "demo" "language" "$LANGUAGE"
  WriteINIStr "$APPDATA\Vantrel Demo\settings.ini" "profile" "name" "$UserName"
  WriteINIStr "$APPDATA\Vantrel Demo\settings.ini" "profile" "startup" "$StartWithWindows"
  DetailPrint "Writing settings"
  Sleep 200

  WriteRegStr HKCU "Software\Vantrel Demo" "InstallDir" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteUninstaller "$INSTDIR\uninstall.exe"
  DetailPrint "Registering the uninstaller"
  Sleep 400

  ${If} $KeepLog == ${BST_CHECKED}
    FileOpen $0 "$INSTDIR\install-log.txt" w
    FileWrite $0 "${PRODUCT} ${VERSION} installed in $INSTDIR$\r$\n"
    FileWrite $0 "Example data: $InstallExamples$\r$\n"
    FileClose $0
  ${EndIf}
!ifdef VANTRELUI_E2E
  ; Test builds record what the plug-in answered, for the end-to-end checks.
  FileOpen $0 "$INSTDIR\vantrelui-attach.txt" w
  FileWrite $0 "$VantrelUI.Result"
  FileClose $0
  ; And why, when the skin did not load.
  ${If} ${FileExists} "${VANTRELUI_LOG}"
    CopyFiles /SILENT "${VANTRELUI_LOG}" "$INSTDIR\vantrelui-attach.log"
  ${EndIf}
!endif
  DetailPrint "Done"
SectionEnd

SectionGroup /e "$(SEC_EXTRAS)" SecExtras
  Section "$(SEC_MANUAL)" SecManual
    SectionIn 1
    SetOutPath "$INSTDIR\docs"
    File /oname=manual.txt "payload\readme.txt"
    SetOutPath "$INSTDIR"
  SectionEnd
  Section /o "$(SEC_THEMES)" SecThemes
    SetOutPath "$INSTDIR\themes"
    File /oname=themes.vtdemo "payload\example.vtdemo"
    SetOutPath "$INSTDIR"
  SectionEnd
SectionGroupEnd

Section "-Start menu"
  !insertmacro MUI_STARTMENU_WRITE_BEGIN Application
    CreateDirectory "$SMPROGRAMS\$StartMenuFolder"
    CreateShortcut "$SMPROGRAMS\$StartMenuFolder\${PRODUCT}.lnk" "$INSTDIR\VantrelDemo.cmd"
    WriteRegStr HKCU "Software\Vantrel Demo" "StartMenuFolder" "$StartMenuFolder"
  !insertmacro MUI_STARTMENU_WRITE_END
SectionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SecMain} "$(DESC_MAIN)"
  !insertmacro MUI_DESCRIPTION_TEXT ${SecExtras} "$(DESC_EXTRAS)"
  !insertmacro MUI_DESCRIPTION_TEXT ${SecManual} "$(DESC_MANUAL)"
  !insertmacro MUI_DESCRIPTION_TEXT ${SecThemes} "$(DESC_THEMES)"
!insertmacro MUI_FUNCTION_DESCRIPTION_END

Function RunDemo
  ExecShell "open" "$INSTDIR\readme.txt"
FunctionEnd

Function CreateDesktopShortcut
  CreateShortcut "$DESKTOP\${PRODUCT}.lnk" "$INSTDIR\VantrelDemo.cmd" "" "" 0
FunctionEnd

;--------------------------------
; Uninstaller: its first page offers "deleteData"

Function un.UninstallShow
  !insertmacro MUI_HEADER_TEXT "$(UN_TITLE)" "$(UN_SUBTITLE)"
  nsDialogs::Create 1018
  Pop $UninstallDialog
  ${If} $UninstallDialog == error
    Abort
  ${EndIf}
  ${NSD_CreateLabel} 0 0 100% 24u "$(UN_SUBTITLE)"
  Pop $0
  ${NSD_CreateCheckbox} 0 30u 100% 12u "$(UN_DELETEDATA)"
  Pop $DeleteData
  ${NSD_SetState} $DeleteData $DeleteDataState
  !insertmacro VantrelUI_ShowPageOn "uninstall" "$UninstallDialog" "$(UN_TITLE)" "$(UN_SUBTITLE)"
  !insertmacro VantrelUI_Bind "deleteData" "$DeleteData"
  nsDialogs::Show
FunctionEnd

Function un.UninstallLeave
  ${NSD_GetState} $DeleteData $DeleteDataState
FunctionEnd

Section "Uninstall"
  DetailPrint "Removing $INSTDIR"
  Delete "$INSTDIR\readme.txt"
  Delete "$INSTDIR\VantrelDemo.cmd"
  Delete "$INSTDIR\install-log.txt"
  Delete "$INSTDIR\vantrelui-attach.txt"
  Delete "$INSTDIR\vantrelui-attach.log"
  Delete "$INSTDIR\data\example.vtdemo"
  RMDir "$INSTDIR\data"
  Delete "$INSTDIR\docs\manual.txt"
  RMDir "$INSTDIR\docs"
  Delete "$INSTDIR\themes\themes.vtdemo"
  RMDir "$INSTDIR\themes"
  ReadRegStr $0 HKCU "Software\Vantrel Demo" "StartMenuFolder"
  ${If} $0 != ""
    Delete "$SMPROGRAMS\$0\${PRODUCT}.lnk"
    RMDir "$SMPROGRAMS\$0"
  ${EndIf}
  Sleep 250
  Delete "$DESKTOP\${PRODUCT}.lnk"
  ${If} $DeleteDataState == ${BST_CHECKED}
    DetailPrint "Removing settings and data"
    RMDir /r "$APPDATA\Vantrel Demo"
  ${EndIf}
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  DeleteRegKey HKCU "Software\Vantrel Demo"
  Sleep 250
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DetailPrint "Done"
SectionEnd
