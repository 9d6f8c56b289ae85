/* Reelwright Converter skin: a calm, flat look in the colours of the program's icon. */

QWidget#Form1 {
    background-color: palette(button);
}

/* White text keeps well above 4.5:1 on every state of the teal, also where a small glyph such as
   the dots of "..." never covers a whole pixel. */
QPushButton {
    color: #ffffff;
    background-color: #176577;
    border: 1px solid #0f4552;
    border-radius: 5px;
    padding: 2px 8px;
}
QPushButton:hover {
    background-color: #1a6e82;
}
QPushButton:pressed {
    background-color: #124c5a;
}
QPushButton:disabled {
    color: #e2e8f0;
    background-color: #94a3b8;
    border-color: #94a3b8;
}
QPushButton#PushButton2 {
    background-color: #f59e0b;
    border-color: #d97706;
    color: #1e293b;
}
QPushButton#PushButton2:hover {
    background-color: #fbb13c;
}
QPushButton#PushButton2:pressed {
    background-color: #d97706;
}

QGroupBox#Frame1 {
    border: 1px solid #b6c2cf;
    border-radius: 6px;
    margin-top: 8px;
}
/* The frames and options lie on the palette's button face, so their text keeps the palette's
   colour for it. */
QGroupBox#Frame1::title {
    subcontrol-origin: margin;
    left: 10px;
    padding: 0 4px;
}
QGroupBox#Frame3 {
    border: none;
}

QRadioButton {
    spacing: 6px;
}

QLineEdit {
    background-color: #ffffff;
    color: #1e293b;
    border: 1px solid #b6c2cf;
    border-radius: 4px;
    padding: 0 4px;
    selection-background-color: #176577;
    selection-color: #ffffff;
}
QLineEdit:focus {
    border-color: #176577;
}
QLineEdit:disabled {
    background-color: #eef2f6;
    color: #94a3b8;
}

/* Every fixed background comes with its fixed text colour. */
QTreeView#ListView1 {
    background-color: #ffffff;
    color: #1e293b;
    border: 1px solid #b6c2cf;
    border-radius: 4px;
    selection-background-color: #155a6a;
    selection-color: #ffffff;
}
QTreeView#ListView1 QHeaderView {
    background-color: #e6eef3;
    border: none;
    border-top-left-radius: 4px;
    border-top-right-radius: 4px;
}
QTreeView#ListView1 QHeaderView::section {
    background-color: #e6eef3;
    color: #176577;
    border: none;
    border-bottom: 1px solid #b6c2cf;
    padding: 3px 6px;
}

QProgressBar#ProgressBar1 {
    background-color: #ffffff;
    color: #1e293b;
    border: 1px solid #b6c2cf;
    border-radius: 4px;
    text-align: center;
}
QProgressBar#ProgressBar1::chunk {
    background-color: #7cc4d4;
    border-radius: 3px;
}
