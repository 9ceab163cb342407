// Control-container support. The program hosts no ActiveX controls, so
// enabling it changes nothing.
#pragma once

void AfxEnableControlContainer();
