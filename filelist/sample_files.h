#pragma once

class Form1;

// "Load Sample/Example Files": adds the recorded sample files and offers to open their folder.
void LoadSampleFilesCommand(Form1& form);
