#include "ComandoEvento.h"

#include "server/core/DbErrors.h"
#include "server/core/LinhaDelta.h"
#include "server/core/PgQuery.h"
#include "server/core/ProviderEngine.h"
#include "server/core/ServerContext.h"
#include "server/core/UserRights.h"
#include "server/methods/ServerMethods.h"

#include "platform/data/DataPacket.h"
#include "platform/data/Direitos.h"

#include <QRegularExpression>

namespace vemo::server {

namespace {

[[noreturn]] void recusa(const QString& motivo)
{
    raiseUserMessage(QStringLiteral("Comando do evento eSocial recusado: %1").arg(motivo));
}

// The absence's checks by kind, the receipt a rectification carries (the
// rectified absence's S-2230 receipt as the server has it) and whether the
// absence is stored ended.
ConfereEvento fConfereAfastamento(Session& s, const ComandoEvento& c)
{
    QSqlDatabase& db = s.database();
    const PgResult r = pgExec(db,
                              QStringLiteral("SELECT A.tpRegistro, A.Status, A.dtTermAfast IS NOT NULL, A.ID_RegAnt,"
                                             " COALESCE(EE.nrRecibo, '')"
                                             " FROM Afastamento A"
                                             " LEFT JOIN Afastamento ANT ON ANT.ID_Afastamento = A.ID_RegAnt"
                                             " AND ANT.ID_Cliente = A.ID_Cliente AND ANT.ID_Funcionario = A.ID_Funcionario"
                                             " LEFT JOIN eSocial_Eventos EE ON EE.ID_EveSocial = ANT.ID_EvS2230"
                                             " WHERE A.ID_Afastamento = $1"),
                              {c.iRegistro});
    const int tpRegistro = r.value(0, 0).toInt();
    const int status = r.value(0, 1).toInt();
    const bool terminado = r.value(0, 2).toBool();
    const bool encerrado = status == 1 && terminado;
    switch (c.iTipo) {
    case 1:
        if (tpRegistro != 1)
            recusa(QStringLiteral("o afastamento %1 é uma retificação.").arg(c.iRegistro));
        return {QString(), encerrado};
    case 2: {
        if (tpRegistro != 2 || r.value(0, 3).isNull())
            recusa(QStringLiteral("o afastamento %1 não é uma retificação.").arg(c.iRegistro));
        const QString recibo = r.value(0, 4).toString();
        if (!c.sRecibo.isEmpty() && c.sRecibo != recibo)
            recusa(QStringLiteral("o recibo informado não é o do afastamento retificado."));
        return {recibo, encerrado};
    }
    default:
        if (!encerrado)
            recusa(QStringLiteral("o afastamento %1 não tem término registrado.").arg(c.iRegistro));
        return {QString(), true};
    }
}

} // namespace

std::optional<ComandoEvento> fLeComandoEvento(const QString& sOwnerData)
{
    if (!sOwnerData.startsWith(u'e'))
        return std::nullopt;
    // Nine whole numbers (the company and the location may be empty: 0),
    // then the receipt (up to 40 characters), each closed by ";".
    static const QRegularExpression forma(QStringLiteral(
        "^e([0-9]{0,9});([0-9]{1,9});([0-9]{0,9});([0-9]{1,9});([0-9]{4});([0-9]);([0-9]{1,9});([0-9]{1,9});"
        "([0-9]{0,9});([^;]{0,40});$"));
    const QRegularExpressionMatch m = forma.match(sOwnerData);
    if (!m.hasMatch())
        recusa(QStringLiteral("formato inválido."));
    ComandoEvento c;
    c.iEmpresa = m.captured(1).toInt();
    c.iCliente = m.captured(2).toInt();
    c.iLocal = m.captured(3).toInt();
    c.iFuncionario = m.captured(4).toInt();
    c.iCodEvento = m.captured(5).toInt();
    c.iTipo = m.captured(6).toInt();
    c.iRegistro = m.captured(7).toInt();
    c.iReservado = m.captured(8).toInt();
    c.iUsuCad = m.captured(9).toInt();
    c.sRecibo = m.captured(10);
    return c;
}

const QList<FonteEvento>& fFontesEvento()
{
    static const QList<FonteEvento> fontes = {
        {2230, QStringLiteral("Afastamento"), QStringLiteral("ID_Afastamento"), QStringLiteral("ID_EvS2230"), 323,
         {1, 2, 3}, fConfereAfastamento},
        {2210, QStringLiteral("CAT"), QStringLiteral("ID_CAT"), QStringLiteral("ID_EvS2210"), 322, {1}, nullptr},
        // A training's S-2245 rows, one per employee, are derived by the
        // server when the training is saved released; no command makes them.
        {2245, QStringLiteral("Cli_TreiCap"), QStringLiteral("ID_CliTreiCap"), QString(), 24, {}, nullptr},
        // An occupation's S-2240 rows are made in the event editor by the
        // occupation form, which keeps the current one; no command makes them.
        {2240, QStringLiteral("Func_Lotacoes"), QStringLiteral("ID_Ocupacao"), QString(), 160, {}, nullptr},
        // An attendance's S-2220 and S-2221 rows are made in the event editor by
        // the attendance record, which keeps their ids; no command makes them.
        {2220, QStringLiteral("Atendimentos"), QStringLiteral("ID_Atendimento"), QString(), 320, {}, nullptr},
        {2221, QStringLiteral("Atendimentos"), QStringLiteral("ID_Atendimento"), QString(), 320, {}, nullptr},
    };
    return fontes;
}

const FonteEvento* fFonteEvento(int iCodEvento)
{
    for (const FonteEvento& f : fFontesEvento()) {
        if (f.iCodEvento == iCodEvento)
            return &f;
    }
    return nullptr;
}

int fEmpresaCliente(Session& s, int iCliente)
{
    const PgResult empresa = pgExec(s.database(),
                                    QStringLiteral("SELECT COALESCE(CC.ID_Empresa, 0) FROM Cli_AD CA"
                                                   " LEFT JOIN Cli_Contratos CC ON CC.ID_Contrato = CA.ID_Contrato"
                                                   " WHERE CA.ID_Cliente = $1"),
                                    {iCliente});
    return empresa.rowCount() == 0 ? 0 : empresa.value(0, 0).toInt();
}

int fModuloEvento(int iCodEvento)
{
    const FonteEvento* fonte = fFonteEvento(iCodEvento);
    return fonte ? fonte->iModulo : 0;
}

QString fEventoDisponivel()
{
    return QStringLiteral("(Status IN (0, 1) AND COALESCE(nrRecibo, '') = '' AND ID_LoteEvento IS NULL)");
}

void pExcluiEventosRegistro(Session& s, const QString& sTabela, int iRegistro)
{
    QSqlDatabase& db = s.database();
    for (const FonteEvento& fonte : fFontesEvento()) {
        if (fonte.sTabela.compare(sTabela, Qt::CaseInsensitive) != 0)
            continue;
        // Locked, so that the transmission component cannot take one of
        // them between the check and the delete.
        const PgResult eventos = pgExec(db,
                                        QStringLiteral("SELECT %1 FROM eSocial_Eventos WHERE codEvento = $1"
                                                       " AND ID_Registro = $2 FOR UPDATE")
                                            .arg(fEventoDisponivel()),
                                        {fonte.iCodEvento, iRegistro});
        for (int i = 0; i < eventos.rowCount(); ++i) {
            if (!eventos.value(i, 0).toBool())
                raiseUserMessage(QStringLiteral("Exclusão não permitida: o evento S-%1 deste registro já foi gerado ou"
                                                " enviado ao eSocial, e um histórico transmitido não pode ser excluído."
                                                " Para retirá-lo do eSocial, inclua um evento de exclusão (S-3000).")
                                     .arg(fonte.iCodEvento));
        }
        if (eventos.rowCount() > 0)
            pgExec(db, QStringLiteral("DELETE FROM eSocial_Eventos WHERE codEvento = $1 AND ID_Registro = $2"),
                   {fonte.iCodEvento, iRegistro});
    }
}

void pExecComandoEvento(Session& s, const QString& sTabela, const QVariant& ownerData, const Delta& delta)
{
    const std::optional<ComandoEvento> comando =
        fLeComandoEvento(ownerData.isNull() ? QString() : ownerData.toString());
    if (!comando)
        return;
    const ComandoEvento& c = *comando;
    const FonteEvento* fonte = fFonteEvento(c.iCodEvento);
    if (!fonte || fonte->sTabela.compare(sTabela, Qt::CaseInsensitive) != 0)
        recusa(QStringLiteral("o evento S-%1 não é deste registro.").arg(c.iCodEvento));
    if (!fonte->tipos.contains(c.iTipo) || c.iReservado != 0)
        recusa(QStringLiteral("tipo de informação %1 inválido para o evento S-%2.").arg(c.iTipo).arg(c.iCodEvento));
    // A start or a rectification comes with a new record of the module; an
    // end is a change of a stored one, which the module's edit right allows.
    checkModuleRights(s, {fonte->iModulo}, {c.iTipo == 3 ? opAlterar : opIncluir});
    if (!fGravadoNoDelta(delta, fonte->sChave, c.iRegistro))
        recusa(QStringLiteral("o registro %1 não foi gravado com o comando.").arg(c.iRegistro));

    QSqlDatabase& db = s.database();
    const PgResult registro = pgExec(db,
                                     QStringLiteral("SELECT ID_Cliente, ID_Funcionario, COALESCE(ID_Usu_Cad, 0) FROM %1"
                                                    " WHERE %2 = $1 FOR UPDATE")
                                         .arg(fonte->sTabela, fonte->sChave),
                                     {c.iRegistro});
    if (registro.rowCount() == 0)
        recusa(QStringLiteral("o registro %1 não existe.").arg(c.iRegistro));
    if (registro.value(0, 0).toInt() != c.iCliente || registro.value(0, 1).toInt() != c.iFuncionario)
        recusa(QStringLiteral("o registro %1 não é deste funcionário.").arg(c.iRegistro));
    if (registro.value(0, 2).toInt() != c.iUsuCad)
        recusa(QStringLiteral("o usuário de cadastro não é o do registro."));
    if (fEmpresaCliente(s, c.iCliente) != c.iEmpresa)
        recusa(QStringLiteral("a empresa %1 não é a do cliente.").arg(c.iEmpresa));
    checkCompanyAccess(s, {c.iEmpresa});
    if (c.iLocal > 0
        && pgExec(db,
                  QStringLiteral("SELECT 1 FROM Cli_Lotacoes WHERE ID_Lotacao = $1 AND ID_Cliente = $2"
                                 " AND Tipo_Lotacao = 1"),
                  {c.iLocal, c.iCliente})
                   .rowCount()
               == 0)
        recusa(QStringLiteral("o estabelecimento %1 não é do cliente.").arg(c.iLocal));

    const ConfereEvento conferido = fonte->fConfere ? fonte->fConfere(s, c) : ConfereEvento{};
    // A record stored ended with its start or rectification: the end's event
    // follows. Ending a record this apply inserts is part of the insert;
    // ending a stored one is an edit.
    const bool fimJunto = c.iTipo != 3 && conferido.bTerminado;
    if (fimJunto && !fGravadoNoDelta(delta, fonte->sChave, c.iRegistro, true))
        checkModuleRights(s, {fonte->iModulo}, {opAlterar});
    // A row that carries the receipt of the event it replaces is that
    // event's rectification; without a receipt (the rectified absence's
    // event was never received) there is nothing to rectify: a normal event.
    const auto novoEvento = [&](int iOperacao, const QString& sRecibo) {
        const int evento = fNovoID(db, 0, QStringLiteral("ID_EveSocial"));
        pgExec(db,
               QStringLiteral("INSERT INTO eSocial_Eventos (ID_EveSocial, codEvento, tpOperacao, Situacao, Status,"
                              " indRetif, nrReciboRetif, Orig_Registro, ID_Empresa, ID_Cliente, ID_Local, ID_Funcionario,"
                              " ID_Registro, ID_RegFilho, ID_Usu_Cad)"
                              " VALUES ($1, $2, $3, 1, 1, $11, NULLIF($4, ''), 1, $5, $6, $7, $8, $9, 0, $10)"),
               {evento, c.iCodEvento, iOperacao, sRecibo, c.iEmpresa, c.iCliente, c.iLocal, c.iFuncionario,
                c.iRegistro, s.user().id, sRecibo.isEmpty() ? 1 : 2});
        return evento;
    };
    // A start and a rectification open the leave (operation 1); an end closes it (3).
    int evento = novoEvento(c.iTipo == 3 ? 3 : 1, conferido.sRecibo);
    if (fimJunto)
        evento = novoEvento(3, QString());
    pgExec(db, QStringLiteral("UPDATE %1 SET %2 = $1 WHERE %3 = $2").arg(fonte->sTabela, fonte->sColunaEvento, fonte->sChave),
           {evento, c.iRegistro});
}

} // namespace vemo::server
