; KROM-Setup.exe: installs KROM for the player alone, with no elevation, where the launcher may
; write its settings, the record and updates: %LOCALAPPDATA%\Programs\KROM. Made by the Windows
; build (packaging/windows/CMakeLists.txt), which defines GAME_DIR, LOCAL_VERSION_FILE, ICON,
; VERSION (the game program's), LAUNCHER_VERSION and OUTPUT.
;   KROM-Setup.exe [/S] [/D=FOLDER]       uninstall.exe [/S]
; Silent, the uninstaller keeps the player's settings and record: nobody was asked.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestSupportedOS all
ManifestDPIAware true

!include MUI2.nsh
!include FileFunc.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\KROM"
!define PUBLISHER "Quillmarsh Games"

Name "KROM"
OutFile "${OUTPUT}"
InstallDir "$LOCALAPPDATA\Programs\KROM"
; A newer setup goes where the last one put KROM.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
VIProductVersion "${VERSION}.0.0.0"
VIAddVersionKey /LANG=1031 "ProductName" "KROM"
VIAddVersionKey /LANG=1031 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1031 "FileDescription" "KROM Setup"
VIAddVersionKey /LANG=1031 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1031 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1031 "LegalCopyright" "(c) 2026 ${PUBLISHER}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\launcher.exe"
!define MUI_FINISHPAGE_RUN_TEXT "KROM starten"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "German"

Section "KROM" SecGame
  SectionIn RO
  SetShellVarContext current
  ; The working folder of the shortcuts below: the programs find their files there.
  SetOutPath "$INSTDIR"
  File "${GAME_DIR}\launcher.exe"
  File "${GAME_DIR}\DejaVuSans.ttf"
  File /r "${GAME_DIR}\files"
  File /r "${GAME_DIR}\licenses"

  ; The game program the updater may have replaced with a newer one: that one stays, with the
  ; version it wrote. An older or missing one is replaced, its version file after it.
  StrCpy $0 0
  IfFileExists "$INSTDIR\KROM.exe" 0 haveVersion
  ClearErrors
  FileOpen $1 "$INSTDIR\LocVersion.txt" r
  IfErrors haveVersion
  FileRead $1 $2
  FileClose $1
  IntOp $0 $2 + 0
haveVersion:
  IntCmp $0 ${VERSION} installGame installGame keepGame
installGame:
  File "${GAME_DIR}\KROM.exe"
  File "/oname=LocVersion.txt" "${LOCAL_VERSION_FILE}"
keepGame:

  CreateShortcut "$SMPROGRAMS\KROM.lnk" "$INSTDIR\launcher.exe" "" "$INSTDIR\launcher.exe" 0 \
    SW_SHOWNORMAL "" "KROM starten"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; The entry in the player's installed programs.
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "KROM"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\launcher.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "URLInfoAbout" "https://www.quillmarsh-games.com"
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

Section /o "Verknüpfung auf dem Desktop" SecDesktop
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  CreateShortcut "$DESKTOP\KROM.lnk" "$INSTDIR\launcher.exe" "" "$INSTDIR\launcher.exe" 0 \
    SW_SHOWNORMAL "" "KROM starten"
SectionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SecGame} "Das Spiel, der Launcher und ihre Bilder und Klänge, mit einer Verknüpfung im Startmenü."
  !insertmacro MUI_DESCRIPTION_TEXT ${SecDesktop} "Eine Verknüpfung zum Launcher auf dem Desktop."
!insertmacro MUI_FUNCTION_DESCRIPTION_END

Section "Uninstall"
  SetShellVarContext current
  Delete "$INSTDIR\launcher.exe"
  Delete "$INSTDIR\KROM.exe"
  Delete "$INSTDIR\DejaVuSans.ttf"
  Delete "$INSTDIR\LocVersion.txt"
  Delete "$INSTDIR\OnVersion.txt"
  ; What an update cut short may have left: its temporaries (".NAME.RANDOM.tmp").
  Delete "$INSTDIR\.*.tmp"
  RMDir /r "$INSTDIR\files"
  RMDir /r "$INSTDIR\licenses"
  Delete "$SMPROGRAMS\KROM.lnk"
  Delete "$DESKTOP\KROM.lnk"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  Delete "$INSTDIR\uninstall.exe"

  ; The player's settings and record go only when the player says so.
  IfFileExists "$INSTDIR\Data.krm" askPlayer
  IfFileExists "$INSTDIR\DataG.krm" askPlayer removeFolder
askPlayer:
  MessageBox MB_YESNO|MB_ICONQUESTION|MB_DEFBUTTON2 \
    "Ihre Einstellungen und Ihr letztes Spiel (Data.krm, DataG.krm) ebenfalls löschen?" \
    /SD IDNO IDNO removeFolder
  Delete "$INSTDIR\Data.krm"
  Delete "$INSTDIR\DataG.krm"
removeFolder:
  ; Only when nothing else is left in it. The uninstall.exe this copy was started from may still
  ; be closing, its file going only then: a few more tries over five seconds.
  StrCpy $0 0
tryRemove:
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  IfFileExists "$INSTDIR\Data.krm" done
  IfFileExists "$INSTDIR\DataG.krm" done
  IfFileExists "$INSTDIR\*.*" 0 done
  IntOp $0 $0 + 1
  IntCmp $0 20 done
  Sleep 250
  Goto tryRemove
done:
SectionEnd
