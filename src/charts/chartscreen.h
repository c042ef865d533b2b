#pragma once

#include "shell/sessionscreen.h"

class ChartScreen : public SessionScreen
{
    Q_OBJECT
public:
    explicit ChartScreen(Session &session, QWidget *parent = nullptr);

    void refresh() override;

public slots:
    void include();
    void plot();
    void remove();
};
