// A small dialog template for the framework tests, registered as RT_DIALOG
// kTestDialogId: a default button 1005, OK, Cancel, a static 1004 and a
// drop-down sorted combo box 1007.
#pragma once

constexpr int kTestDialogId = 900;
