#pragma once
#include "../../src/pch.h"
// The tests reach into every kind of widget: they keep all of Qt's widget
// modules in their precompiled header (it is loaded once per batch).
#include <QtCore>
#include <QtGui>
#include <QtWidgets>
#include <gtest/gtest.h>
#include <gmock/gmock.h>
