#include "controles/integrite.h"

#include <QHash>
#include <QSet>

#include "demarrage/domaine.h"
#include "demarrage/module.h"
#include "plateforme/donnees/recordset.h"
#include "plateforme/ihm/surface.h"
#include "plateforme/texte/vb.h"

using namespace vb;

namespace controles {

const QString message_deux_communes = QStringLiteral(
    "Votre base en cours contient deux communes, sans doute parce que vous avez voulu les imprimer ensemble. Vous ne "
    "pouvez donc pas faire autre chose que le l'impression. Vous ne pouvez que vider votre base en cours si vous avez "
    "fini vos impressions. Désolé!!!");

bool deux_communes(ModulePartage& m) {
  Recordset& actes = *m.table_actes;
  if (m.compte_enregistrements(actes) <= 0) return false;
  actes.moveFirst();
  const Value premiere = actes.field(QStringLiteral("comacte"));
  // A missing commune compares with nothing.
  if (premiere.isNull()) return false;
  const QString code = premiere.toString();
  for (; !actes.eof(); actes.moveNext()) {
    const Value c = actes.field(QStringLiteral("comacte"));
    if (!c.isNull() && c.toString() != code) return true;
  }
  return false;
}

namespace {

struct Lieu {
  QString libelle;
  bool commune_connue = false;
};

struct TextesLieu {
  const char* champ;
  QString inexistant, libre, commune;
};

const TextesLieu textes_lieux[] = {
    {"domicile", QStringLiteral(" code lieu du domicile inexistant dans la table lieux"),
     QStringLiteral(" libelle lieu du domicile = "),
     QStringLiteral(" code lieu du domicile avec commune inexistante dans la table lieux")},
    {"lieunais", QStringLiteral(" code lieu de naissance inexistant dans la table lieux"),
     QStringLiteral(" libelle lieu de naissance = "),
     QStringLiteral(" code lieu du lieu de naissance avec commune inexistante dans la table lieux")},
    {"lieudeces", QStringLiteral(" code lieu de décès inexistant dans la table lieux"),
     QStringLiteral(" libelle lieu de décès = "),
     QStringLiteral(" code lieu du lieu de décès avec commune inexistante dans la table lieux")},
    {"origine", QStringLiteral(" code lieu d'origine inexistant dans la table lieux"),
     QStringLiteral(" libelle lieu origine = "),
     QStringLiteral(" code lieu du lieu d'origine avec commune inexistante dans la table lieux")},
};

// A code under test: above 0; Null, 0 and below mean no code.
std::optional<qint64> code_de(const Value& v) {
  if (v.isNull() || v.toDouble() <= 0) return std::nullopt;
  return v.toLong();
}

QHash<qint64, QString> libelles(Recordset& rs) {
  QHash<qint64, QString> h;
  for (rs.moveFirst(); !rs.eof(); rs.moveNext())
    h.insert(rs.field(QStringLiteral("code")).toLong(), rs.text(QStringLiteral("libelle")));
  return h;
}

}  // namespace

ControleIntegrite::ControleIntegrite(ModulePartage& m, PrintSurface& sortie) : m_(m), sortie_(sortie) {}

void ControleIntegrite::ligne(const QString& premiere, const QString& seconde) {
  sortie_.print(premiere, true);
  sortie_.tab(60);
  sortie_.print(seconde);
  ++anomalies_;
}

QString ControleIntegrite::message_final(long long n) {
  if (n > 1)
    return QStringLiteral("Il existe ") + Str(static_cast<qint64>(n)) +
           QStringLiteral(" anomalies. Vous devez les corriger avant toute autre opération!!");
  if (n == 1)
    return QStringLiteral("Il existe ") + Str(1) +
           QStringLiteral(" anomalie. Vous devez la corriger avant toute autre opération!!");
  return QStringLiteral("Il n'existe aucune anomalie. Beau travail!!");
}

long long ControleIntegrite::execute() {
  anomalies_ = 0;
  m_.compteur = 0;
  // The lookup tables are small: read once, each code is then found without a query.
  QSet<QString> communes;
  for (m_.table_commune->moveFirst(); !m_.table_commune->eof(); m_.table_commune->moveNext())
    communes.insert(m_.table_commune->text(QStringLiteral("code")));
  QHash<qint64, Lieu> lieux;
  {
    Recordset& l = *m_.table_lieux;
    for (l.moveFirst(); !l.eof(); l.moveNext()) {
      const Value cc = l.field(QStringLiteral("codeCom"));
      lieux.insert(l.field(QStringLiteral("code")).toLong(),
                   Lieu{l.text(QStringLiteral("libelle")), !cc.isNull() && communes.contains(cc.toString())});
    }
  }
  const QHash<qint64, QString> metiers = libelles(*m_.table_metier);
  const QHash<qint64, QString> parentes = libelles(*m_.table_parente);

  Recordset& ind = *m_.table_individus;
  for (ind.moveFirst(); !ind.eof(); ind.moveNext()) {
    const QString ref = ind.text(QStringLiteral("ref"));
    QString nom = ind.text(QStringLiteral("Nom"));
    const int p = InStr(nom, QStringLiteral("...("));
    if (p >= 1) {
      nom = UCase(Left(nom, p)) + LCase(Mid(nom, p + 1));
      ind.edit();
      ind.setField(QStringLiteral("Nom"), Value(nom));
      ind.update();
    }
    const QString prenom = ind.text(QStringLiteral("Prenom"));
    const QString premiere = ref + QStringLiteral("  ") + nom + QStringLiteral(" ") + prenom;

    for (const TextesLieu& t : textes_lieux) {
      const auto code = code_de(ind.field(QString::fromLatin1(t.champ)));
      if (!code) continue;
      const QString c = QString::number(*code);
      const auto it = lieux.constFind(*code);
      if (it == lieux.constEnd()) {
        ligne(premiere, c + t.inexistant);
        continue;
      }
      if (LCase(it->libelle) == QLatin1String("libre")) ligne(premiere, c + t.libre + it->libelle);
      if (!it->commune_connue) ligne(premiere, c + t.commune);
    }
    if (const auto code = code_de(ind.field(QStringLiteral("metier")))) {
      const QString c = QString::number(*code);
      const auto it = metiers.constFind(*code);
      if (it == metiers.constEnd())
        ligne(premiere, c + QStringLiteral(" code metier inexistant dans la table metier"));
      else if (LCase(Left(*it, 5)) == QLatin1String("libre"))
        ligne(premiere, c + QStringLiteral(" libelle metier = ") + *it);
    }
    if (const auto code = code_de(ind.field(QStringLiteral("parente")))) {
      const QString c = QString::number(*code);
      const auto it = parentes.constFind(*code);
      if (it == parentes.constEnd())
        ligne(premiere, c + QStringLiteral(" code parenté inexistant dans la table parenté"));
      else if (LCase(Left(*it, 5)) == QLatin1String("libre"))
        ligne(premiere, c + QStringLiteral(" libelle parenté = ") + *it);
    }
    const Value codacte = ind.field(QStringLiteral("codacte"));
    const QString debut_cle = ref + QStringLiteral("  ") + codacte.toString() + QStringLiteral(" ") + prenom;
    if (!codacte.isNull() && codacte.toString() != Left(ref, 15))
      ligne(debut_cle, QStringLiteral(" Référence de l'acte différente de celle des individus"));
    const Value role = ind.field(QStringLiteral("Typindiv"));
    if (!role.isNull() && (role.toLong() == domaine::enfant || role.toLong() == domaine::decede) &&
        ind.field(QStringLiteral("Sexe")).isEmpty())
      ligne(debut_cle, QStringLiteral(" Pas de sexe pour cet individu!!"));

    m_.compteur += 1;
    if (progres)
      progres(Str(m_.compteur) + QStringLiteral(" Enregistrements vérifiés!! dont ") +
              Str(static_cast<qint64>(anomalies_)) + QStringLiteral(" anomalies contatée(s)"));
  }

  Recordset& actes = *m_.table_actes;
  for (actes.moveFirst(); !actes.eof(); actes.moveNext()) {
    const QString clef = actes.text(QStringLiteral("clef"));
    const Value comacte = actes.field(QStringLiteral("comacte"));
    if (!comacte.isNull() && !communes.contains(comacte.toString()) && comacte.toString() != QLatin1String("0"))
      ligne(clef, comacte.toString() + QStringLiteral(" code commune acte non repris dans la table des communes"));
    const Value lieueven = actes.field(QStringLiteral("lieueven"));
    if (!lieueven.isNull() && !communes.contains(lieueven.toString()) && lieueven.toString() != QLatin1String("0"))
      ligne(clef,
            lieueven.toString() + QStringLiteral(" code commune evenement non repris dans la table des communes"));
    if (actes.text(QStringLiteral("typeacte")) == QLatin1String("Z") &&
        actes.field(QStringLiteral("notaire")).isEmpty())
      ligne(clef, QStringLiteral(" le champ notaire d'un acte commentaire n'est pas complété"));
  }
  return anomalies_;
}

}  // namespace controles
