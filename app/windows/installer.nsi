; The Windows installer: a per-user install that needs no administrator, into
; %LOCALAPPDATA%\Programs\blockshift, with a Start menu entry and an uninstaller that removes
; the programs and leaves the player's saves. makensis -DVERSION=... -DSTAGE=... -DOUT=...
; A 64-bit installer, as the game is: it runs where the game does, Wine without its 32-bit half too.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

Name "blockshift ${VERSION}"
OutFile "${OUT}"
InstallDir "$LOCALAPPDATA\Programs\blockshift"
BrandingText "blockshift ${VERSION}"
Icon "${STAGE}/../blockshift.ico"
UninstallIcon "${STAGE}/../blockshift.ico"
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "blockshift"
VIAddVersionKey "FileDescription" "blockshift ${VERSION} setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "See LICENSE.txt"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\blockshift"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  !include "${STAGE}/../files.nsh"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\blockshift.lnk" "$INSTDIR\blockshift.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "blockshift"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "blockshift"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\blockshift.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  !include "${STAGE}/../unfiles.nsh"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  ; Made by the install where it was missing; removed only when nothing else is in it.
  RMDir "$LOCALAPPDATA\Programs"
  Delete "$SMPROGRAMS\blockshift.lnk"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  DetailPrint "Your saved games and screenshots in Saved Games\blockshift are kept."
  MessageBox MB_OK|MB_ICONINFORMATION "blockshift is removed. Your saved games and screenshots in Saved Games\blockshift are kept; delete that folder yourself if you no longer want them." /SD IDOK
SectionEnd
