#pragma once

#include "shell/sessionscreen.h"

class ReportScreen : public SessionScreen
{
    Q_OBJECT
public:
    explicit ReportScreen(Session &session, QWidget *parent = nullptr);

    void refresh() override;

public slots:
    void save();
    void print();
};
