#pragma once

#include <QByteArray>

class Catalog;

// The model as a catalog file: compact JSON, members in model order, read
// back by Catalog::fromJsonText as the same model. Studio saves with it and
// tarvela-catalog dumps with it.
QByteArray catalogToJson(const Catalog &catalog);
