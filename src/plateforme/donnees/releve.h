#pragma once
// The record of what a connection's levels of units of work wrote, made by the engine's hook on every row
// (changes.cpp).
#include <QByteArray>
#include <QHash>
#include <QString>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "plateforme/donnees/changes.h"

namespace donnees {

struct TableInfo;

// One table's rows written within one level.
struct TableEcrite {
  QByteArray schema, table;                          // as the engine names them
  QString chemin;                                    // the file
  int cle = -1;                                      // the position of the key column; -1: none
  int propre = -1;                                   // the position of the row's own key column; -1: none
  TableChanges c;                                    // the keys; its columns are named when published
  std::vector<bool> colonnes;                        // rewritten, by position
  QHash<QString, std::vector<bool>> colonnesLignes;  // the same, for each row rewritten
  QHash<QString, std::vector<bool>> lignesPropres;   // the same, for each row written, by its own key
  // Where rows share their key (they have their own besides), the rows by rowid under their key: added in the
  // level, and there before it and deleted or rewritten in it.
  QMultiHash<QString, qint64> ajoutees, retirees, reecrites;
  // The description whose columns the positions above are; null until read after the statement that made the
  // record (the hook may not read the schema).
  std::shared_ptr<const TableInfo> info;
  qint64 lignes = 0;
  quint64 notee = ~quint64(0);  // the statement that last noted it among those written (Releve::instruction)
};

struct Niveau {
  std::vector<TableEcrite> tables;
  int dernier = -1;  // the table written last
  // What `apres` (a level inside this one, now done) wrote comes after.
  void fusionne(const Niveau& apres);
};

struct Releve {
  // By level of units of work; 0: statements run outside any.
  std::vector<Niveau> niveaux;
  // The tables the statement running wrote: its file and its name.
  std::vector<std::pair<QString, QString>> touchees;
  quint64 instruction = 0;                  // counts the times `touchees` was emptied
  QHash<QString, QString> colonnesCles;     // lower-case table -> key column
  QHash<QString, QString> colonnesPropres;  // lower-case table -> its rows' own key column, when not the key
  QHash<QByteArray, int> positionsCles;     // schema "." lower-case table -> position (-1: the table lacks it)
  QHash<QByteArray, int> positionsPropres;
  bool clesAJour = false;
  // Counts the changes of a schema of the connection's files; `alignees`: the count the levels' positions follow.
  qint64 schemas = 0, alignees = 0;
  // The UPDATE running, when its SET names every column it writes: the rows of its table are compared in those
  // columns alone (the others keep their values).
  struct Affectees {
    bool actives = false;
    QByteArray schema, table;  // as the engine names them; the table lower-case
    std::vector<int> positions;
  } affectees;
  std::function<void(const Changes&)> publie;
  std::function<void(const QString& chemin, const QString& table)> ecrite;
};

}  // namespace donnees
