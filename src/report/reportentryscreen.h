#pragma once

#include "shell/sessionscreen.h"

class ReportEntryScreen : public SessionScreen
{
    Q_OBJECT
public:
    explicit ReportEntryScreen(Session &session, QWidget *parent = nullptr);

    void refresh() override;

public slots:
    void include();
    void generate();
    void remove();
};
