#pragma once

class tqDialogBox;

// The centred one-button notice of the warning and controller tasks, made,
// filled with the text and shown. The caller owns it.
tqDialogBox* MakeTaskNoticeBox(const wchar_t* text);
