#pragma once
// Win32MenuCanvas: the other platform's menu strip inside the recorder window. Here it is
// created with the window and kept hidden.

#include "platform/Canvas.h"

#include <QColor>
#include <QList>
#include <QStringList>

class Win32MenuCanvas : public platform::Canvas {
public:
    explicit Win32MenuCanvas(QWidget* parent = nullptr) : platform::Canvas(parent) {}

    QStringList MenuText;
    QList<int> MenuWidth;
    QList<int> MenuX;
    int MouseIn = 0;
    bool MenuOpen = false;
    int MenuMargin = 0;
    QColor TextColor;
};
