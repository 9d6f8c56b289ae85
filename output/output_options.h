#pragma once

class Form1;

// Either option's click: stores both options and enables the folder group with Option1 only.
void SaveOptionClick(Form1& form);
// Any change of the folder text: stores it.
void OutputFolderTextChanged(Form1& form);
// "...": picks the output folder.
void BrowseOutputFolder(Form1& form);
