#pragma once

#include <QByteArray>

class Catalog;

// The loaded model as compact JSON, members in model order.
QByteArray catalogToJson(const Catalog &catalog);
