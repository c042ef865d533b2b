#pragma once

#include "shell/sessionscreen.h"

class ResultsPanel : public SessionScreen
{
    Q_OBJECT
public:
    explicit ResultsPanel(Session &session, QWidget *parent = nullptr);

    void refresh() override;

public slots:
    void back();
    void forward();
};
