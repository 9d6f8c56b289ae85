#pragma once

class Form1;

// Recolours the window and applies the skin file beside the program, when there is one.
void ApplySkin(Form1& form);
// The hover rules: a hand over the push buttons, the default pointer over the other surfaces,
// and never over the busy pointer.
void InstallHoverRules(Form1& form);
