#pragma once
// Precompiled header: the heavy standard and Qt headers most units include.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <QtCore>
#include <QtGui>
#include <QtWidgets>
