/*
 * Stores one toast's icon name, title and duration exactly as given.
 */
#include "widgets/XYTipModel.h"

#include <utility>

XYTipModel::XYTipModel(std::optional<std::string> iconName, std::string title, double duration)
    : iconName_(std::move(iconName)), title_(std::move(title)), duration_(duration) {}
