# Sourced by the installer benchmarks: the script of one small Modern UI installer (welcome,
# directory, install, finish; an uninstaller with confirm and install pages), without or with
# a skin beside it: the folder "skin" or the zip "skin.zip".
#   mui_probe_script SKIN BUILD_DIR ROOT [LINE...]   (SKIN: 0 for none, 1 or skin for the folder,
#   skin.zip for the zip; the lines go before the pages)
mui_probe_script() {
  local skin="$1" build="$2" root="$3" line p skinned=1
  shift 3
  [[ "$skin" == 1 ]] && skin=skin
  [[ "$skin" == 0 || -z "$skin" ]] && skinned=0
  echo "Unicode true"
  for line in "$@"; do echo "$line"; done
  echo 'Name "Size"'
  echo 'OutFile "out.exe"'
  echo 'InstallDir "$TEMP\SizeProbe"'
  echo 'RequestExecutionLevel user'
  echo '!include "MUI2.nsh"'
  if [[ "$skinned" == 1 ]]; then
    echo "!addplugindir /x86-unicode \"$build\""
    echo "!addincludedir \"$root/nsis\""
    echo '!include "VantrelUI.nsh"'
    echo "!insertmacro VANTRELUI_MUI2_INIT \"$skin\" \"1.0\""
    echo '!insertmacro VANTRELUI_MUI2_UNINIT'
    for p in PAGE_WELCOME PAGE_DIRECTORY PAGE_INSTFILES PAGE_FINISH UNPAGE_CONFIRM UNPAGE_INSTFILES; do
      echo "!insertmacro VANTRELUI_MUI2_$p"
    done
  else
    for p in PAGE_WELCOME PAGE_DIRECTORY PAGE_INSTFILES PAGE_FINISH UNPAGE_CONFIRM UNPAGE_INSTFILES; do
      echo "!insertmacro MUI_$p"
    done
  fi
  echo '!insertmacro MUI_LANGUAGE "English"'
  echo 'Section'
  echo '  SetOutPath "$INSTDIR"'
  echo '  WriteUninstaller "$INSTDIR\uninstall.exe"'
  # A line !define VANTRELUI_INSTALLED_SKIN makes the uninstaller use the installed skin.
  [[ "$skinned" == 1 ]] && echo '!ifdef VANTRELUI_INSTALLED_SKIN' && echo '  !insertmacro VantrelUI_InstallSkin' && echo '!endif'
  echo 'SectionEnd'
  echo 'Section "Uninstall"'
  [[ "$skinned" == 1 ]] && echo '!ifdef VANTRELUI_INSTALLED_SKIN' && echo '  !insertmacro VantrelUI_RemoveInstalledSkin' && echo '!endif'
  echo '  Delete "$INSTDIR\uninstall.exe"'
  echo 'SectionEnd'
}
