// Everything of the framework the program uses, and the Windows calls it
// makes directly.
#pragma once

#include "platform/mfc/CDataExchange.h"
#include "platform/mfc/CDialog.h"
#include "platform/mfc/CObject.h"
#include "platform/mfc/CPaintDC.h"
#include "platform/mfc/CStatusBar.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/CWnd.h"
#include "platform/mfc/ControlContainer.h"
#include "platform/mfc/MessageMap.h"
#include "platform/win32/CommonControls.h"
#include "platform/win32/Icon.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Metrics.h"
#include "platform/win32/Paint.h"
#include "platform/win32/Resource.h"
#include "platform/win32/Window.h"
