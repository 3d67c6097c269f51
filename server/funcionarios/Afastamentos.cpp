#include "Afastamentos.h"

#include "ComandoEvento.h"

#include "server/catalogos/RegrasCatalogos.h"
#include "server/core/DbErrors.h"
#include "server/core/LinhaDelta.h"
#include "server/core/PgQuery.h"
#include "server/core/Registry.h"
#include "server/core/ServerContext.h"

#include "platform/data/DataPacket.h"

#include <QSet>

namespace vemo::server {

namespace {

using remote::Value;
using Args = QList<Value>;

const QString kClasse = QStringLiteral("TDMAbsenteismo");

const QString kAfastamentos = QStringLiteral(
    "SELECT AF.*, MA.codMotAfast, MA.Descricao AS Dsc_MotAfast,"
    " ANT.dtIniAfast AS dtIniAfastAnt, MAA.codMotAfast AS codMotAfastAnt, MAA.Descricao AS Dsc_MotAfastAnt,"
    " EE.tpOperacao AS tpOperacaoS2230, EE.Situacao AS SituacaoS2230, EE.Status AS StatusS2230,"
    " EE.nrRecibo AS nrReciboS2230"
    " FROM Afastamento AF"
    " LEFT JOIN MotAfast MA ON MA.ID_MotAfast = AF.ID_MotAfast"
    " LEFT JOIN Afastamento ANT ON ANT.ID_Afastamento = AF.ID_RegAnt"
    " LEFT JOIN MotAfast MAA ON MAA.ID_MotAfast = ANT.ID_MotAfast"
    " LEFT JOIN eSocial_Eventos EE ON EE.ID_EveSocial = AF.ID_EvS2230"
    " WHERE AF.ID_Cliente = :ID_Cliente AND AF.ID_Funcionario = :ID_Funcionario"
    " ORDER BY AF.dtIniAfast, AF.ID_Afastamento");

// A stored rectification deactivates the absence it replaces, which must be
// the same employee's and still open.
void pDesativaRetificados(Session& s, const Delta& delta)
{
    const int tp = delta.fieldIndex(QStringLiteral("tpRegistro"));
    const int id = delta.fieldIndex(QStringLiteral("ID_Afastamento"));
    if (tp < 0 || id < 0)
        return;
    QSqlDatabase& db = s.database();
    for (const DeltaRow& row : delta.rows) {
        if (row.state != RowState::Inserted || row.newValues.value(tp).toInt() != 2)
            continue;
        const int retificacao = row.newValues.value(id).toInt();
        const PgResult r = pgExec(db,
                                  QStringLiteral("UPDATE Afastamento ANT SET Status = 2 FROM Afastamento R"
                                                 " WHERE R.ID_Afastamento = $1 AND ANT.ID_Afastamento = R.ID_RegAnt"
                                                 " AND ANT.ID_Cliente = R.ID_Cliente"
                                                 " AND ANT.ID_Funcionario = R.ID_Funcionario AND ANT.Status = 0"
                                                 " RETURNING ANT.ID_Afastamento"),
                                  {retificacao});
        if (r.rowCount() == 0)
            raiseUserMessage(QStringLiteral("O afastamento retificado não está em aberto para este funcionário."));
    }
}

// The leave columns of the employees' link rows follow their absences: an
// employee is on leave (Afastado 0) from the start of his latest open
// absence (Status 0) until it ends or a rectification replaces it, which
// then is the open one. Every employee whose absences the apply wrote is
// read again, so a start, an end and a rectification all land here.
void pAtualizaAfastados(Session& s, const Delta& delta)
{
    const int cliente = delta.fieldIndex(QStringLiteral("ID_Cliente"));
    const int funcionario = delta.fieldIndex(QStringLiteral("ID_Funcionario"));
    if (cliente < 0 || funcionario < 0)
        return;
    QSet<QPair<int, int>> vinculos;
    for (const DeltaRow& row : delta.rows) {
        if (row.state == RowState::Unmodified)
            continue;
        for (const Row* valores : {&row.newValues, &row.oldValues}) {
            const QVariant c = valores->value(cliente);
            const QVariant f = valores->value(funcionario);
            if (!c.isNull() && c.isValid() && !f.isNull() && f.isValid())
                vinculos.insert({c.toInt(), f.toInt()});
        }
    }
    for (const auto& [c, f] : vinculos)
        pgExec(s.database(),
               QStringLiteral("UPDATE Cli_Funcionarios CF SET Afastado = CASE WHEN A.ID_Afastamento IS NULL THEN 1 ELSE 0 END,"
                              " ID_Afastamento = A.ID_Afastamento, dtIniAfast = A.dtIniAfast"
                              " FROM (SELECT 1) UM LEFT JOIN LATERAL (SELECT ID_Afastamento, dtIniAfast FROM Afastamento"
                              " WHERE ID_Cliente = $1 AND ID_Funcionario = $2 AND Status = 0"
                              " ORDER BY dtIniAfast DESC, ID_Afastamento DESC LIMIT 1) A ON true"
                              " WHERE CF.ID_Cliente = $1 AND CF.ID_Funcionario = $2"),
               {c, f});
}

// An absence's delete keeps the history: an absence a rectification
// replaced goes only after that rectification; one whose S-2230 event left
// the state available stays (pExcluiEventosRegistro), else its events go
// with it; a rectification deleted gives the absence it replaced its open
// state back. The stored row decides, not the client's copy.
void antesDeExcluirAfastamento(Session& s, const Delta& delta, const DeltaRow& row)
{
    const LinhaDelta l(delta, row);
    QSqlDatabase& db = s.database();
    const PgResult r = pgExec(db,
                              QStringLiteral("SELECT ID_Afastamento, tpRegistro, ID_RegAnt FROM Afastamento"
                                             " WHERE ID_Afastamento = $1 AND ID_Cliente = $2 AND ID_Funcionario = $3"
                                             " FOR UPDATE"),
                              {l.chave("ID_Afastamento"), l.chave("ID_Cliente"), l.chave("ID_Funcionario")});
    if (r.rowCount() == 0)
        return; // the delete finds no row and says so
    const int id = r.value(0, 0).toInt();
    if (pgExec(db, QStringLiteral("SELECT 1 FROM Afastamento WHERE ID_RegAnt = $1 LIMIT 1"), {id}).rowCount() > 0)
        raiseUserMessage(QStringLiteral("Exclusão não permitida: este afastamento foi retificado. Exclua antes a"
                                        " retificação."));
    pExcluiEventosRegistro(s, QStringLiteral("Afastamento"), id);
    if (r.value(0, 1).toInt() == 2 && !r.isNull(0, 2))
        pgExec(db,
               QStringLiteral("UPDATE Afastamento SET Status = 0 WHERE ID_Afastamento = $1 AND ID_Cliente = $2"
                              " AND ID_Funcionario = $3 AND Status = 2"),
               {r.value(0, 2), l.chave("ID_Cliente"), l.chave("ID_Funcionario")});
}

// TDMAbsenteismo.fCID_NTEP: see the header. The code is compared as typed
// (the stored form, without the point); the category is its first three
// characters, compared with the intervals as text. The employer's CNAE is
// the risk map's of the occupation when the map names one, else the client
// company's.
Args fCID_NTEP(Session& s, const Args& args)
{
    QSqlDatabase& db = s.connection(DbRole::Reader);
    const QList<QVariant> valores = {argText(args, 3).trimmed().toUpper(), argInt(args, 0), argInt(args, 1),
                                     argInt(args, 2)};
    const QString cnae = QStringLiteral("SELECT CASE WHEN CMR.ID_CNAE > 0 THEN CMR.ID_CNAE ELSE PJ.ID_CNAE END"
                                        " FROM Pess_Juridica PJ"
                                        " LEFT JOIN Func_Lotacoes FL ON FL.ID_Admissao = $3 AND FL.ID_Ocupacao = $4"
                                        " LEFT JOIN Cli_MapRiscos CMR ON CMR.ID_MapRisco = FL.ID_MapRisco"
                                        " WHERE PJ.ID_Pessoa = $2 LIMIT 1");
    const PgResult r = pgExec(
        db,
        QStringLiteral("SELECT CID.DESCR, NTEP.CAT1, NTEP.CAT2, NTEP.Cod_CNAE"
                       " FROM (SELECT 1) UM"
                       " LEFT JOIN CID10 CID ON CID.Cod_CID10 = $1"
                       " LEFT JOIN LATERAL (%1) NTEP ON CID.DESCR IS NOT NULL")
            .arg(sqlIntervaloNtep(cnae, QStringLiteral("$1"))),
        valores);
    return {Value::packet(pgPacket(r))};
}

} // namespace

void registerAfastamentos(Registry& registry)
{
    ProviderDef afastamentos;
    afastamentos.name = QStringLiteral("DspAfastamento");
    afastamentos.modules = {323};
    afastamentos.statement = kAfastamentos;
    afastamentos.updateTable = QStringLiteral("Afastamento");
    afastamentos.keyFields = {QStringLiteral("ID_Cliente"), QStringLiteral("ID_Funcionario"),
                              QStringLiteral("ID_Afastamento")};
    afastamentos.readOnlyFields = {
        QStringLiteral("codMotAfast"),     QStringLiteral("Dsc_MotAfast"),   QStringLiteral("dtIniAfastAnt"),
        QStringLiteral("codMotAfastAnt"),  QStringLiteral("Dsc_MotAfastAnt"), QStringLiteral("tpOperacaoS2230"),
        QStringLiteral("SituacaoS2230"),   QStringLiteral("StatusS2230"),     QStringLiteral("nrReciboS2230"),
        QStringLiteral("Dta_Cad"),         QStringLiteral("Hora_Cad")};
    afastamentos.allowCommandText = false;
    afastamentos.beforeUpdateRow = [](Session& s, const QVariant&, const Delta& delta, DeltaRow& row) {
        if (row.state == RowState::Deleted)
            antesDeExcluirAfastamento(s, delta, row);
    };
    afastamentos.afterApply = [](Session& s, const QVariant& ownerData, const Delta& delta) {
        pDesativaRetificados(s, delta);
        pAtualizaAfastados(s, delta);
        pExecComandoEvento(s, QStringLiteral("Afastamento"), ownerData, delta);
    };
    registry.addProvider(kClasse, afastamentos);

    registry.addProvider(kClasse, satelliteProvider(QStringLiteral("DspAfast_Ad"), QStringLiteral("Afast_Ad"),
                                                    QStringLiteral("ID_Afastamento"), 323));
    registry.addProvider(kClasse,
                         detailProvider(QStringLiteral("DspAfast_InfoAtestado"), QStringLiteral("Afast_InfoAtestado"),
                                        QStringLiteral("SELECT * FROM Afast_InfoAtestado"
                                                       " WHERE ID_Afastamento = :ID_Afastamento"
                                                       " ORDER BY ID_InfoAtestado"),
                                        {QStringLiteral("ID_InfoAtestado")}, 323));
    registry.addMethod(kClasse, QStringLiteral("fCID_NTEP"), fCID_NTEP);
}

} // namespace vemo::server
