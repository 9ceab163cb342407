; The Windows installer: the program's two faces under Program Files, the
; user's working folder Documents\Kestrix with the template and the example
; simulation folder, a Start menu entry started there, and an uninstaller
; taking back what this put in place.
; makensis -DVERSION=2.1.0 -DSTAGE=DIR -DOUTFILE=FILE -DICON=FILE -DPUBLISHER=TEXT Kestrix.nsi
; STAGE holds the files of the zip, unpacked; ICON is the program's icon.
!ifndef VERSION | STAGE | OUTFILE | ICON | PUBLISHER
  !error "VERSION, STAGE, OUTFILE, ICON and PUBLISHER must be defined"
!endif

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin

Name "Kestrix ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Kestrix"
Icon "${ICON}"
UninstallIcon "${ICON}"

!include FileFunc.nsh
!include LogicLib.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Kestrix"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

; Removes FILE when it is still as the installer left it: its time is that of
; the packaged file, which the installer gave it.
!macro RemoveUnchanged FILE PACKAGED
  ClearErrors
  GetFileTime "${FILE}" $0 $1
  GetFileTimeLocal "${PACKAGED}" $2 $3
  ${IfNot} ${Errors}
  ${AndIf} $0 == $2
  ${AndIf} $1 == $3
    Delete "${FILE}"
  ${EndIf}
!macroend

; Removes FILE when it holds the same bytes as KNOWN.
!macro RemoveIfSameBytes FILE KNOWN
  ClearErrors
  FileOpen $0 "${FILE}" r
  ${IfNot} ${Errors}
    FileOpen $1 "${KNOWN}" r
    StrCpy $2 1
    ${Do}
      ClearErrors
      FileReadByte $0 $3
      ${If} ${Errors}
        ; FILE has ended: the same only if KNOWN has too.
        ClearErrors
        FileReadByte $1 $4
        ${IfNot} ${Errors}
          StrCpy $2 0
        ${EndIf}
        ${ExitDo}
      ${EndIf}
      ClearErrors
      FileReadByte $1 $4
      ${If} ${Errors}
      ${OrIf} $3 != $4
        StrCpy $2 0
        ${ExitDo}
      ${EndIf}
    ${Loop}
    FileClose $1
    FileClose $0
    ${If} $2 == 1
      Delete "${FILE}"
    ${EndIf}
  ${EndIf}
!macroend

Section
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File "${STAGE}/kestrix.exe"
  File "${STAGE}/kestrix.com"
  File "${STAGE}/Empty.xlsx"
  File "${STAGE}/README.txt"
  WriteUninstaller "$INSTDIR\Uninstall.exe"

  ; The working folder is the user's: what is there already stays. It gets
  ; no trains.json: the working directory's is converted whatever folder is
  ; chosen, so the example's lies only in its own folder.
  SetOverwrite off
  SetOutPath "$DOCUMENTS\Kestrix\veloran"
  File "${STAGE}/veloran/trains.json"
  SetOutPath "$DOCUMENTS\Kestrix"
  File "${STAGE}/Empty.xlsx"
  SetOverwrite on
  ; Earlier versions put the example's trains.json there: gone where unchanged.
  InitPluginsDir
  File "/oname=$PLUGINSDIR\example.json" "${STAGE}/veloran/trains.json"
  !insertmacro RemoveIfSameBytes "$DOCUMENTS\Kestrix\trains.json" "$PLUGINSDIR\example.json"
  ; Started in the output folder, the working folder.
  CreateShortcut "$SMPROGRAMS\Kestrix.lnk" "$INSTDIR\kestrix.exe"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Kestrix"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\kestrix.exe"
  ; In KB, of the files installed in the program's folder, the uninstaller's too.
  ${GetSize} "$INSTDIR" "/S=0K /G=0" $0 $1 $2
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  Delete "$SMPROGRAMS\Kestrix.lnk"
  Delete "$INSTDIR\kestrix.exe"
  Delete "$INSTDIR\kestrix.com"
  Delete "$INSTDIR\Empty.xlsx"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"

  ; The user's files and workbooks stay, and so do the folders holding them.
  !insertmacro RemoveUnchanged "$DOCUMENTS\Kestrix\veloran\trains.json" "${STAGE}/veloran/trains.json"
  !insertmacro RemoveUnchanged "$DOCUMENTS\Kestrix\Empty.xlsx" "${STAGE}/Empty.xlsx"
  RMDir "$DOCUMENTS\Kestrix\veloran"
  RMDir "$DOCUMENTS\Kestrix"

  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
