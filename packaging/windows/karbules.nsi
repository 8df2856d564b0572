; The Windows installer of Karbules, built on Linux by scripts/package-windows.sh:
;
;   makensis -DVERSION=1.65 -DSTAGE=<staged tree> -DFILES=<install list>
;            -DUNFILES=<uninstall list> -DICON=<karbules.ico> -DSIZE_KB=<n>
;            -DOUTFILE=<karbules-1.65-setup.exe> [-DWINDOW] karbules.nsi
;
; The lists of files come from the staged tree, so what is installed and
; what is removed are one list. WINDOW: the tree holds the window program
; bin\karbules.exe, which the Start menu entry starts.
;
; For the current user only, without administrator rights: the programs go
; to %LOCALAPPDATA%\Programs\Karbules, the entries to the user's own Start
; menu and the user's own list of installed programs. The settings stay in
; %APPDATA%\Karbules, apart from the programs, so neither an update nor the
; uninstaller touches them.

Unicode true
; The 64-bit stub: the 32-bit one, under a 64-bit system without its 32-bit
; half, ends at once having installed nothing.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true
ManifestSupportedOS all

!define PRODUCT "Karbules"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Karbules"
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
!define SHORTCUT "$SMPROGRAMS\Karbules.lnk"
!define UNINSTALLER "$INSTDIR\Uninstall.exe"
!ifdef WINDOW
  !define MAIN_PROGRAM "$INSTDIR\bin\karbules.exe"
!else
  !define MAIN_PROGRAM "$INSTDIR\bin\karbules-cli.exe"
!endif

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Karbules"
; An update goes where the last install went.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"
; The same bytes from the same files: no build time in the installer.
SetDateSave on

VIProductVersion "${VERSION}.0.0"
VIFileVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=0 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileDescription" "${PRODUCT} ${VERSION} setup"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "LegalCopyright" "${COPYRIGHT}"

!include "MUI2.nsh"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING

!define MUI_WELCOMEPAGE_TEXT "$(Welcome)"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${STAGE}/LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!ifdef WINDOW
  !define MUI_FINISHPAGE_RUN "${MAIN_PROGRAM}"
!endif
!insertmacro MUI_PAGE_FINISH

!define MUI_UNCONFIRMPAGE_TEXT_TOP "$(WillKeepSettings)"
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!define MUI_FINISHPAGE_TEXT "$(KeptSettings)"
!insertmacro MUI_UNPAGE_FINISH

; The installer speaks the user's Windows language where it can.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "German"
!insertmacro MUI_LANGUAGE "French"

LangString Welcome ${LANG_ENGLISH} "This installs Karbules ${VERSION} for you alone: no administrator rights are needed, and other users of this computer do not see it.$\r$\n$\r$\nYour settings are kept apart from the program, in $APPDATA\Karbules, so that an update or a removal leaves them as they are.$\r$\n$\r$\n$_CLICK"
LangString Welcome ${LANG_GERMAN} "Dies installiert Karbules ${VERSION} nur für Sie: Es sind keine Administratorrechte nötig, und andere Benutzer dieses Computers sehen es nicht.$\r$\n$\r$\nIhre Einstellungen liegen getrennt vom Programm in $APPDATA\Karbules, damit eine Aktualisierung oder Deinstallation sie unverändert lässt.$\r$\n$\r$\n$_CLICK"
LangString Welcome ${LANG_FRENCH} "Ceci installe Karbules ${VERSION} pour vous seul : aucun droit d'administrateur n'est nécessaire, et les autres utilisateurs de cet ordinateur ne le voient pas.$\r$\n$\r$\nVos réglages sont gardés à part du programme, dans $APPDATA\Karbules, pour qu'une mise à jour ou une suppression les laisse tels quels.$\r$\n$\r$\n$_CLICK"
LangString KeptSettings ${LANG_ENGLISH} "Karbules has been removed.$\r$\n$\r$\nYour settings and favourites were kept in:$\r$\n$APPDATA\Karbules$\r$\n$\r$\nDelete that folder yourself if you no longer want them."
LangString KeptSettings ${LANG_GERMAN} "Karbules wurde entfernt.$\r$\n$\r$\nIhre Einstellungen und Favoriten sind erhalten geblieben in:$\r$\n$APPDATA\Karbules$\r$\n$\r$\nLöschen Sie diesen Ordner selbst, wenn Sie sie nicht mehr brauchen."
LangString KeptSettings ${LANG_FRENCH} "Karbules a été supprimé.$\r$\n$\r$\nVos réglages et vos favoris ont été gardés dans :$\r$\n$APPDATA\Karbules$\r$\n$\r$\nSupprimez ce dossier vous-même si vous n'en voulez plus."
LangString WillKeepSettings ${LANG_ENGLISH} "Karbules will be removed from the folder below. Your settings and favourites will be kept in:$\r$\n$APPDATA\Karbules"
LangString WillKeepSettings ${LANG_GERMAN} "Karbules wird aus dem folgenden Ordner entfernt. Ihre Einstellungen und Favoriten bleiben erhalten in:$\r$\n$APPDATA\Karbules"
LangString WillKeepSettings ${LANG_FRENCH} "Karbules va être supprimé du dossier ci-dessous. Vos réglages et vos favoris seront gardés dans :$\r$\n$APPDATA\Karbules"

Section "Karbules"
  SetShellVarContext current
  !include "${FILES}"
  WriteUninstaller "${UNINSTALLER}"
  ; The entry's working folder is the output folder of the moment: the
  ; program's own, not the last one the file list wrote to.
  SetOutPath "$INSTDIR\bin"
  CreateShortcut "${SHORTCUT}" "${MAIN_PROGRAM}" "" "${MAIN_PROGRAM}" 0

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "URLInfoAbout" "${HOMEPAGE}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "${MAIN_PROGRAM},0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"${UNINSTALLER}"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"${UNINSTALLER}" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Removes the Run value only when it starts this copy: a value another copy
; (a portable one) set is that copy's.
Function un.RemoveRunValue
  ReadRegStr $0 HKCU "${RUN_KEY}" "Karbules"
  StrCmp $0 "" done
  StrCpy $1 '"$INSTDIR\'
  StrLen $2 $1
  StrCpy $3 $0 $2
  ; StrCmp ignores letter case, as Windows paths do.
  StrCmp $3 $1 0 done
  DeleteRegValue HKCU "${RUN_KEY}" "Karbules"
  done:
FunctionEnd

; The programs' cache of where each karbule lies in its file: they make it
; again whenever it is missing, so a portable copy the user keeps loses
; nothing. Only the cache's own files go, and the folder only when nothing
; else is in it.
!define PICK_CACHE "$LOCALAPPDATA\karbules"
Function un.RemovePickCache
  Delete "${PICK_CACHE}\*.marks"
  ; What a write that was cut short left.
  Delete "${PICK_CACHE}\.*.marks.karbules-*"
  RMDir "${PICK_CACHE}"
FunctionEnd

Section "Uninstall"
  SetShellVarContext current
  Call un.RemoveRunValue
  Delete "${SHORTCUT}"
  !include "${UNFILES}"
  Delete "${UNINSTALLER}"
  ; Only when empty: a file the user put there stays, and so does the folder.
  RMDir "$INSTDIR"
  Call un.RemovePickCache
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  DetailPrint "$(KeptSettings)"
SectionEnd
