// The framework's command target: an object with a message map.
#pragma once

#include "platform/mfc/CObject.h"
#include "platform/mfc/MessageMap.h"

class CCmdTarget : public CObject {
 public:
  // Finds the WM_COMMAND entry for this control id and notification code in
  // the class's map chain and calls its handler; FALSE when there is none.
  // (MFC's further parameters, for command-UI updates, are not needed.)
  virtual BOOL OnCmdMsg(UINT nID, int nCode);

 protected:
  // The first entry for a message other than WM_COMMAND in the map chain.
  const AFX_MSGMAP_ENTRY* FindMessageEntry(UINT nMessage) const;

  static const AFX_MSGMAP* GetThisMessageMap();
  virtual const AFX_MSGMAP* GetMessageMap() const;
};
