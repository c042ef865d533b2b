#pragma once

#include "shell/sessionscreen.h"

class AnalysisScreen : public SessionScreen
{
    Q_OBJECT
public:
    explicit AnalysisScreen(Session &session, QWidget *parent = nullptr);

    void refresh() override;

public slots:
    void analyse();
};
