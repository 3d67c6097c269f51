#pragma once
// A new risk map made by the server from a map in force (TDMClientes.fCopiarMR),
// in the call's one transaction: a failure anywhere leaves no part of the new
// map.
//
//   fCopiarMR(iID_Empresa, iID_Cliente, iID_Local, iID_MapRiscoO, iID_Usu_Cad,
//       iOpc) -> the new map's id
//
// The user needs the insert right of the maps' module (301, menu group 2) and
// access to the provider company; the source map must be a map in force
// (Status 1) of the client, the site (0 the client company) one of the
// client's. The new map belongs to that site, its id drawn from the counter
// "ID_MapRisco", its programmes not started, its author the logged user
// (whatever iID_Usu_Cad says). Every kind copies the header, its additional
// data and both lists of responsible professionals; the signed copies, the
// service orders, the finishing users and the facade photo are not copied.
//   iOpc 0 (copy of the previous PPRA, a renewal): Tipo_LevPPRA 1, the period
//       following the source's (start the day after its end, end 12 months
//       later less one day), for the PPRA and for the PCMSO; no survey or
//       LTCAT dates; the working tables as below.
//   iOpc 2 (revision with copy): Tipo_LevPPRA 2, the source's period, the
//       revision number one above the source's, dated today; the working
//       tables as below.
//   iOpc 3 (empty revision): as 2 without the working tables.
// The working tables: the environments and positions active in the source
// (Status 0 or 1), their risks active (Status 0) and exams active in the
// PCMSO in force (ExamesPCMSO.h), and what hangs on
// each of them, become the initial survey of the new map (survey columns 0),
// in progress (environments and positions 3, risks and exams 2) until the
// new map is put in force; photos are not copied (their flags 1).

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QSqlDatabase;

namespace vemo::server {

class Registry;

// The columns (lower case, in table order) of each table that a copy may
// write: the database's own identity columns are left out.
QHash<QString, QStringList> fColunasCopiaveis(QSqlDatabase& db, const QStringList& tabelas);

// The copy's one statement ($1 the source map, $2 the new map, $3 the user,
// $4 the site, $5 the provider company); colunas gives a table's columns as
// fColunasCopiaveis does.
QString fSqlCopiaMapa(int iOpc, const std::function<QStringList(const QString& tabela)>& colunas);

// The tables a copy writes, in the order it writes them.
QStringList fTabelasCopiaMapa();

void registerCopiaMapas(Registry& registry);

} // namespace vemo::server
