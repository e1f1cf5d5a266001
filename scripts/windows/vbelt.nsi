; The vbelt installer: for the current user (no administrator rights needed) or for all users, a
; Start-menu entry with the program's icon, and an uninstaller that removes what it installed.
; makensis -DVERSION=1.0.0 -DSTAGE=<folder with vbelt.exe, guide, licence> -DOUTFILE=<installer.exe> vbelt.nsi
Target amd64-unicode
SetCompressor /SOLID lzma

!define APPNAME "普通V带传动设计计算"
!define UNINSTKEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\vbelt"
; The file type of the design files (*.vbelt).
!define PROGID "vbelt.design"

Name "${APPNAME} ${VERSION}"
OutFile "${OUTFILE}"
BrandingText "vbelt ${VERSION}"

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR "vbelt"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${UNINSTKEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallLocation"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "${UNINSTKEY}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME "InstallMode"
!include MultiUser.nsh
!include MUI2.nsh
!include x64.nsh
!include FileFunc.nsh

!define MUI_ICON "${STAGE}\vbelt.ico"
!define MUI_UNICON "${STAGE}\vbelt.ico"
!define MUI_FINISHPAGE_RUN "$INSTDIR\vbelt.exe"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${STAGE}\LICENCE.txt"
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "SimpChinese"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "ProductName" "${APPNAME}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "FileDescription" "${APPNAME} 安装程序"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "CompanyName" "The vbelt developers"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "LegalCopyright" "© 2026 The vbelt developers"

Function .onInit
  ${IfNot} ${RunningX64}
    MessageBox MB_ICONSTOP "本程序需要64位Windows。" /SD IDOK
    Abort
  ${EndIf}
  SetRegView 64
  !insertmacro MULTIUSER_INIT
FunctionEnd

Function un.onInit
  SetRegView 64
  !insertmacro MULTIUSER_UNINIT
FunctionEnd

; The files are named one by one, so the uninstaller removes exactly these and nothing the user
; put in the folder.
Section "vbelt"
  SetOutPath "$INSTDIR"
  File "${STAGE}\vbelt.exe"
  File "${STAGE}\LICENCE.txt"
  File "${STAGE}\guide.html"
  SetOutPath "$INSTDIR\images"
  File "${STAGE}\images\*.png"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateShortcut "$SMPROGRAMS\${APPNAME}.lnk" "$INSTDIR\vbelt.exe" "" "$INSTDIR\vbelt.exe" 0

  WriteRegStr SHCTX "${UNINSTKEY}" "DisplayName" "${APPNAME}"
  WriteRegStr SHCTX "${UNINSTKEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTKEY}" "DisplayIcon" "$INSTDIR\vbelt.exe,0"
  WriteRegStr SHCTX "${UNINSTKEY}" "Publisher" "The vbelt developers"
  WriteRegStr SHCTX "${UNINSTKEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTKEY}" "InstallMode" "$MultiUser.InstallMode"
  WriteRegStr SHCTX "${UNINSTKEY}" "UninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode'
  WriteRegStr SHCTX "${UNINSTKEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode /S'
  WriteRegDWORD SHCTX "${UNINSTKEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTKEY}" "NoRepair" 1
  ; The list of installed programs shows the size and links the user guide as its help.
  WriteRegStr SHCTX "${UNINSTKEY}" "HelpLink" "$INSTDIR\guide.html"
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD SHCTX "${UNINSTKEY}" "EstimatedSize" "$0"

  ; Design files (*.vbelt) open with the program and show their own icon, the second of vbelt.exe.
  WriteRegStr SHCTX "Software\Classes\.vbelt" "" "${PROGID}"
  WriteRegStr SHCTX "Software\Classes\.vbelt" "Content Type" "application/x-vbelt-design"
  WriteRegStr SHCTX "Software\Classes\${PROGID}" "" "普通V带传动设计文件"
  WriteRegStr SHCTX "Software\Classes\${PROGID}\DefaultIcon" "" "$INSTDIR\vbelt.exe,1"
  WriteRegStr SHCTX "Software\Classes\${PROGID}\shell\open\command" "" '"$INSTDIR\vbelt.exe" "%1"'
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd

Section "Uninstall"
  Delete "$SMPROGRAMS\${APPNAME}.lnk"
  Delete "$INSTDIR\vbelt.exe"
  Delete "$INSTDIR\LICENCE.txt"
  Delete "$INSTDIR\guide.html"
  Delete "$INSTDIR\images\*.png"
  RMDir "$INSTDIR\images"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  ; The per-user program folder the installer made, if nothing else lives there.
  ${If} $MultiUser.InstallMode == "CurrentUser"
    RMDir "$INSTDIR\.."
  ${EndIf}
  DeleteRegKey SHCTX "${UNINSTKEY}"
  ; The extension is removed only while it still names the program's type.
  ReadRegStr $0 SHCTX "Software\Classes\.vbelt" ""
  ${If} $0 == "${PROGID}"
    DeleteRegKey SHCTX "Software\Classes\.vbelt"
  ${EndIf}
  DeleteRegKey SHCTX "Software\Classes\${PROGID}"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
  ; The program's own folders of the user who uninstalls, where they hold nothing any more: the
  ; one-copy lock's and the data folder a recovery file had (one that waits stays, with it the folder).
  SetShellVarContext current
  RMDir "$LOCALAPPDATA\vbelt"
  RMDir "$APPDATA\vbelt"
SectionEnd
