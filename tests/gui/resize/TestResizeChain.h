#pragma once
#include <QObject>

class TestResizeChain : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void init();
    void cleanup();
    void coarsen_then_refine_along_several_axes();
};
