#include "app/appearance.h"

#include "app/form1.h"

void ApplySkin(Form1&) {}

void InstallHoverRules(Form1&) {}
