#pragma once

class Form1;

// "...": picks the output folder with the folder picker and puts it into the folder box.
void BrowseOutputFolder(Form1& form);
