#pragma once

class Form1;
class QRadioButton;

// Either option's click: stores both options and enables the folder group with Option1 only.
void SaveOptionClick(Form1& form);
// Any change of the folder text: stores it.
void OutputFolderTextChanged(Form1& form);
// Selects or clears an option button. Clearing works also for the selected button of its group,
// which a click never does; selecting one clears the other.
void SetOptionValue(QRadioButton* option, bool selected);
