#include "Lotacoes.h"

#include "CicloMapas.h"

#include "server/config/Cadastros.h"
#include "server/core/DbErrors.h"
#include "server/comum/PessoasVinculadas.h"
#include "server/core/PgQuery.h"
#include "server/core/Registry.h"
#include "server/core/ServerContext.h"

#include "platform/data/Errors.h"

namespace vemo::server {

namespace {

using remote::Value;
using Args = QList<Value>;

const QString kClientes = QStringLiteral("TDMClientes");

// The client's module datasets (15, 16): the statement of one key value,
// the searches' "SELECT ... FROM ..." for the SetSQL methods.
ProviderDef modulo(const char* nome, int iModulo, const char* tabela, const char* chave)
{
    return tableProvider(QString::fromLatin1(nome), QString::fromLatin1(tabela), QString::fromLatin1(chave),
                         {iModulo});
}

QString textoResultado(const PgResult& r)
{
    if (r.rowCount() == 0 || r.isNull(0, 0))
        return {};
    return pgDisplayText(r, 0, 0);
}

Args fExisteLotacao(Session& s, const Args& args)
{
    const QString campo = argText(args, 0);
    const QString valor = argText(args, 1);
    const qint64 tipo = argInt(args, 2);
    QString coluna;
    QString retorno = QStringLiteral("ID_Lotacao");
    if (campo.compare(QStringLiteral("Descricao"), Qt::CaseInsensitive) == 0)
        coluna = QStringLiteral("Descricao");
    else if (campo.compare(QStringLiteral("codAmb"), Qt::CaseInsensitive) == 0) {
        coluna = QStringLiteral("codAmb");
        retorno = QStringLiteral("Descricao");
    } else if (tipo == 2 && campo.compare(QStringLiteral("codGHE"), Qt::CaseInsensitive) == 0)
        coluna = QStringLiteral("codGHE");
    if (coluna.isEmpty() || (tipo != 1 && tipo != 2))
        throw DatabaseError(QStringLiteral("O provedor DspCli_Lotacoes não verifica duplicidade do campo %1").arg(campo));
    // A site is unique among the client's sites of its kind; an environment
    // among the environments of its establishment (-1: none chosen).
    QList<QVariant> valores{valor, tipo, argInt(args, 3)};
    QString escopo;
    if (tipo == 1) {
        escopo = QStringLiteral("localAmb = $4");
        valores.append(argInt(args, 4));
    } else if (argInt(args, 5) >= 0) {
        escopo = QStringLiteral("ID_Estabelecimento = $4");
        valores.append(argInt(args, 5));
    } else {
        escopo = QStringLiteral("ID_Estabelecimento IS NULL");
    }
    const PgResult r = pgExec(s.connection(DbRole::Reader),
                              QStringLiteral("SELECT %1 FROM Cli_Lotacoes WHERE ID_Cliente = $3 AND Tipo_Lotacao = $2"
                                             " AND %2 AND vemo_chave_texto(%3) = vemo_chave_texto($1)"
                                             " ORDER BY ID_Lotacao LIMIT 1")
                                  .arg(retorno, escopo, coluna),
                              valores);
    return {Value::text(textoResultado(r))};
}

Args fExisteCargo(Session& s, const Args& args)
{
    const QString campo = argText(args, 0);
    QString coluna;
    QString retorno;
    if (campo.compare(QStringLiteral("Descricao"), Qt::CaseInsensitive) == 0) {
        coluna = QStringLiteral("Descricao");
        retorno = QStringLiteral("ID_Cargo");
    } else if (campo.compare(QStringLiteral("Cod_Cargo"), Qt::CaseInsensitive) == 0) {
        coluna = QStringLiteral("Cod_Cargo");
        retorno = QStringLiteral("Descricao");
    } else {
        throw DatabaseError(QStringLiteral("O provedor DspCli_Cargos não verifica duplicidade do campo %1").arg(campo));
    }
    const PgResult r = pgExec(s.connection(DbRole::Reader),
                              QStringLiteral("SELECT %1 FROM Cli_Cargos WHERE ID_Cliente = $2"
                                             " AND vemo_chave_texto(%2) = vemo_chave_texto($1) ORDER BY ID_Cargo LIMIT 1")
                                  .arg(retorno, coluna),
                              {argText(args, 1), argInt(args, 2)});
    return {Value::text(textoResultado(r))};
}

Args fContatoEmUso(Session& s, const Args& args)
{
    const auto uso = [](const char* tabela, const char* coluna) {
        return QPair<QString, QString>(QString::fromLatin1(tabela), QString::fromLatin1(coluna));
    };
    const int lugares = pgCountPlacesUsing(s.connection(DbRole::Reader),
                                           {{uso("Cli_MapRiscos", "ID_AcompPPRA"), uso("Cli_MapRiscos", "ID_AcompLTCAT"),
                                             uso("Cli_MRAdendos", "ID_AcompPPRA"), uso("Func_Lotacoes", "ID_ReprLegal"),
                                             uso("Pedidos", "ID_Contato")}},
                                           argInt(args, 0));
    return {Value::int32(lugares > 0 ? 1 : 0)};
}

Args fEvS1060Aberto(Session& s, const Args& args)
{
    QString filtro;
    switch (argInt(args, 2)) {
    case 1:
        filtro = QStringLiteral(" AND EV60.Situacao = 1 AND EV60.Status < 4");
        break;
    case 2:
        filtro = QStringLiteral(" AND EV60.Situacao = 1 AND (EV60.Status > 1 AND EV60.Status < 4)");
        break;
    default:
        break;
    }
    const PgResult r = pgExec(s.connection(DbRole::Reader),
                              QStringLiteral("SELECT EV60.ID_EveSocial FROM eSocial_Eventos EV60"
                                             " WHERE EV60.codEvento = 1060 AND EV60.ID_Cliente = $1"
                                             " AND EV60.ID_Local = $2")
                                  + filtro + QStringLiteral(" ORDER BY EV60.ID_EveSocial LIMIT 1"),
                              {argInt(args, 0), argInt(args, 1)});
    return {Value::int32(r.rowCount() > 0 && !r.isNull(0, 0) ? r.text(0, 0).toInt() : 0)};
}

// Before a new risk map after a map with customised programme documents:
// 1 when that map's PCMSO in force is to come as an uploaded file
// (UpLoad_PCMSOBase 0, or no additional data) and no attached document of the
// client holds it; else 0.
Args fUploadPCMSOPendente(Session& s, const Args& args)
{
    const PgResult r = pgExec(s.connection(DbRole::Reader),
                              QStringLiteral("SELECT CMRAd.UpLoad_PCMSOBase, DA.ID_DoctoAnexo FROM Cli_MRAd CMRAd"
                                             " LEFT JOIN Doctos_Anexo DA ON DA.ID_Cliente = $1"
                                             " AND DA.ID_Registro = CMRAd.ID_MapRisco"
                                             " AND DA.ID_DoctoAnexo = CMRAd.ID_DigPCMSOBase"
                                             " WHERE CMRAd.ID_MapRisco = $2"),
                              {argInt(args, 0), argInt(args, 1)});
    const int upload = r.rowCount() > 0 && !r.isNull(0, 0) ? r.value(0, 0).toInt() : 0;
    const bool anexado = r.rowCount() > 0 && !r.isNull(0, 1);
    return {Value::int32(upload == 0 && !anexado ? 1 : 0)};
}

Args fLocais(Session& s, const Args& args)
{
    const PgResult r = pgExec(
        s.connection(DbRole::Reader),
        QStringLiteral("SELECT 0 AS ID_Local, CAST(P.Nome AS varchar(100)) AS Nome_Local, P.Nro_Docto,"
                       " 0 AS ID_Contrato, 0 AS ID_MapRisco, CAST(1 AS smallint) AS localAmb,"
                       " CAST(0 AS smallint) AS Local_Fatura"
                       " FROM Pessoas P WHERE P.ID_Pessoa = $1"
                       " UNION ALL"
                       " SELECT CL.ID_Lotacao, CL.Descricao, CLS.Nro_Docto, CLS.ID_Contrato, CLS.ID_MapRisco, CL.localAmb,"
                       " CLS.Local_Fatura"
                       " FROM Cli_Lotacoes CL INNER JOIN Cli_LotaSub CLS ON CL.ID_Lotacao = CLS.ID_Lotacao"
                       " WHERE CL.ID_Cliente = $1 AND CL.Tipo_Lotacao = 1"
                       " ORDER BY 1"),
        {argInt(args, 0)});
    return {Value::packet(pgPacket(r))};
}

// The registration date and time the database gave a site or environment.
Args fCadastroLotacao(Session& s, const Args& args)
{
    const PgResult r = pgExec(s.connection(DbRole::Reader),
                              QStringLiteral("SELECT Dta_Cad, Hora_Cad FROM Cli_Lotacoes WHERE ID_Lotacao = $1"),
                              {argInt(args, 0)});
    return {Value::packet(pgPacket(r))};
}

Args fEstabelecimentos(Session& s, const Args& args)
{
    const qint64 tipo = argInt(args, 1);
    const QString sites = QStringLiteral("SELECT ID_Lotacao AS ID_Estabelecimento, Descricao AS Nome_Estabelecimento"
                                         " FROM Cli_Lotacoes WHERE ID_Cliente = $1 AND Tipo_Lotacao = 1"
                                         " AND localAmb = $2");
    const QString sql = tipo == 1
        ? QStringLiteral("SELECT 0 AS ID_Estabelecimento, CAST(Nome AS varchar(100)) AS Nome_Estabelecimento"
                         " FROM Pessoas WHERE ID_Pessoa = $1 UNION ")
            + sites + QStringLiteral(" ORDER BY Nome_Estabelecimento")
        : sites + QStringLiteral(" ORDER BY Descricao");
    const PgResult r = pgExec(s.connection(DbRole::Reader), sql, {argInt(args, 0), tipo});
    return {Value::packet(pgPacket(r))};
}

// The risk-map rows and the command of their apply (the owner data): empty
// for a plain save; "E" + ID_Cliente + ";" + ID_MapRisco + ";" for the
// delete of that map. A delete must carry the command naming its row (its
// map and its client as the deleted row holds them), and the map as the
// database holds it must belong to that client and must not be in force
// (Status 1). The delete takes the map's additional data (Cli_MRAd) and its
// responsibles (Cli_RespPPRA, Cli_RespPCMSO) along.
void regrasMapRiscos(Session& s, const QVariant& ownerData, const Delta& delta, DeltaRow& row)
{
    const QString comando = ownerData.toString().trimmed();
    if (!comando.isEmpty() && !comando.startsWith(u'E') && !comando.startsWith(u'G'))
        raiseUserMessage(QStringLiteral("Comando não reconhecido pelo mapeamento de riscos: %1").arg(comando.left(1)));
    if (row.state != RowState::Deleted) {
        if (comando.startsWith(u'E'))
            raiseUserMessage(QStringLiteral("O comando de exclusão acompanha somente a exclusão do mapeamento."));
        // The programmes' states change only by their steps.
        regrasCicloMapa(s, comando, delta, row);
        return;
    }
    if (comando.startsWith(u'G'))
        raiseUserMessage(QStringLiteral("O comando do PPRA por grupo homogêneo acompanha somente a finalização do "
                                        "PPRA."));
    const QStringList valores = comando.mid(1).split(u';');
    bool okCliente = false;
    bool okMapa = false;
    const qint64 cliente = valores.value(0).toLongLong(&okCliente);
    const qint64 mapa = valores.value(1).toLongLong(&okMapa);
    const auto antigo = [&](const char* campo) {
        const int i = delta.fieldIndex(QString::fromLatin1(campo));
        return i >= 0 ? row.oldValues.value(i) : QVariant();
    };
    const QVariant mapaLinha = antigo("ID_MapRisco");
    const QVariant clienteLinha = antigo("ID_Cliente");
    if (comando.isEmpty() || valores.size() != 3 || !valores.value(2).isEmpty() || !okCliente || !okMapa
        || mapaLinha.isNull() || mapaLinha.toLongLong() != mapa)
        raiseUserMessage(QStringLiteral("A exclusão do mapeamento de riscos deve informar o cliente e o mapeamento "
                                        "excluído."));
    const PgResult r = pgExec(s.database(DbRole::Client),
                              QStringLiteral("SELECT ID_Cliente, Status FROM Cli_MapRiscos WHERE ID_MapRisco = $1"
                                             " FOR UPDATE"),
                              {mapa});
    if (r.rowCount() == 0)
        return; // already gone: the resolver reports the missing row
    // The map's client as stored: the command's and the deleted row's.
    if (r.isNull(0, 0) || r.value(0, 0).toLongLong() != cliente || clienteLinha.isNull()
        || clienteLinha.toLongLong() != cliente)
        raiseUserMessage(QStringLiteral("O mapeamento de riscos %1 não pertence a este cliente.").arg(mapa));
    if (!r.isNull(0, 1) && r.value(0, 1).toInt() == 1)
        raiseUserMessage(QStringLiteral("Não é possível realizar esta operação. Este Mapeamento já foi concluído e "
                                        "colocado em vigência."));
    // The map's additional data and responsibles go with it, in the apply's
    // transaction.
    for (const char* tabela : {"Cli_MRAd", "Cli_RespPPRA", "Cli_RespPCMSO"})
        pgExec(s.database(DbRole::Client),
               QStringLiteral("DELETE FROM %1 WHERE ID_MapRisco = $1").arg(QString::fromLatin1(tabela)), {mapa});
}

} // namespace

void registerClientesLotacoes(Registry& registry)
{
    // Sites, environments and positions are deactivated, never deleted.
    ProviderDef lotacoes = withoutDeletes(modulo("DspCli_Lotacoes", 15, "Cli_Lotacoes", "ID_Lotacao"),
                                          fMsgOperacaoNaoPermitida());
    lotacoes.selectFrom = QStringLiteral(
        "SELECT CL.*, CLS.ID_Regiao, CLS.ID_Contrato, CLS.ID_MapRisco,"
        " CAST(CASE WHEN CL.ID_Estabelecimento = 0 THEN P.Nome ELSE EST.Descricao END AS varchar(100))"
        " AS Nome_Estabelecimento FROM Cli_Lotacoes CL"
        " LEFT JOIN Cli_LotaSub CLS ON CLS.ID_Lotacao = CL.ID_Lotacao"
        " LEFT JOIN Cli_Lotacoes EST ON EST.ID_Lotacao = CL.ID_Estabelecimento"
        " LEFT JOIN Pessoas P ON P.ID_Pessoa = CL.ID_Cliente");
    lotacoes.statement = lotacoes.selectFrom + QStringLiteral(" WHERE CL.ID_Lotacao = :ID_Lotacao");
    lotacoes.readOnlyFields = {QStringLiteral("ID_Regiao"), QStringLiteral("ID_Contrato"), QStringLiteral("ID_MapRisco"),
                               QStringLiteral("Nome_Estabelecimento")};
    registry.addProvider(kClientes, lotacoes);
    // The site's map in force changes only with a PCMSO put in force
    // (CicloMapas.h), never through the site's record.
    ProviderDef lotaSub = detailProvider("DspCli_LotaSub", "Cli_LotaSub",
                                         QStringLiteral("SELECT * FROM Cli_LotaSub WHERE ID_Lotacao = :ID_Lotacao"),
                                         {QStringLiteral("ID_Lotacao")}, 15);
    lotaSub.readOnlyFields = {QStringLiteral("ID_MapRisco")};
    registry.addProvider(kClientes, lotaSub);
    registry.addProvider(kClientes,
                         detailProvider("DspCli_LotaObs", "Cli_LotaObs",
                                 QStringLiteral("SELECT * FROM Cli_LotaObs WHERE ID_Lotacao = :ID_Lotacao"),
                                 {QStringLiteral("ID_Lotacao")}, 15));
    registry.addProvider(kClientes,
                         withoutDeletes(modulo("DspCli_Cargos", 16, "Cli_Cargos", "ID_Cargo"), fMsgOperacaoNaoPermitida()));
    registry.addProvider(kClientes,
                         detailProvider("DspCli_InfoEP", "Cli_InfoEP",
                                 QStringLiteral("SELECT * FROM Cli_InfoEP WHERE ID_Cliente = :ID_Cliente"
                                                " AND tpEP = :tpEP ORDER BY Dsc_EP, ID_InfoEP"),
                                 {QStringLiteral("ID_InfoEP")}, 24));
    // The map list shows its programmes' states as texts.
    const auto estado = [](const char* coluna) {
        return QStringLiteral("CAST(CASE %1 WHEN 0 THEN 'Não Iniciado' WHEN 1 THEN 'Em Andamento'"
                              " WHEN 2 THEN 'Finalizado' END AS varchar(20))")
            .arg(QString::fromLatin1(coluna));
    };
    ProviderDef mapas = detailProvider(
        "DspCli_MapRiscos", "Cli_MapRiscos",
        QStringLiteral("SELECT CMR.*, CAST(CASE CMR.Tipo_LevPPRA WHEN 0 THEN 'Implantação' WHEN 1 THEN 'Renovação'"
                       " WHEN 2 THEN 'Revisão' END AS varchar(20)) AS Tipo_LevPPRACalc, %1 AS Status_PPRACalc,"
                       " %2 AS Status_LTCATCalc, %3 AS Status_PCMSOCalc FROM Cli_MapRiscos CMR"
                       " WHERE CMR.ID_Cliente = :ID_Pessoa AND CMR.ID_Local = :ID_Local ORDER BY CMR.ID_MapRisco")
            .arg(estado("CMR.Status_PPRA"), estado("CMR.Status_LTCAT"), estado("CMR.Status_PCMSO")),
        {QStringLiteral("ID_MapRisco")}, 301);
    mapas.beforeUpdateRow = regrasMapRiscos;
    mapas.readOnlyFields = {QStringLiteral("Tipo_LevPPRACalc"), QStringLiteral("Status_PPRACalc"),
                            QStringLiteral("Status_LTCATCalc"), QStringLiteral("Status_PCMSOCalc")};
    registry.addProvider(kClientes, mapas);
    // A person's secondary activities and contacts (the client record's lists).
    registry.addProvider(kClientes,
                         detailProvider("DspPess_CNAE", "Pess_CNAE",
                                 QStringLiteral("SELECT * FROM Pess_CNAE WHERE ID_Pessoa = :ID_Pessoa ORDER BY Cod_CNAE"),
                                 {QStringLiteral("ID_Pessoa"), QStringLiteral("ID_CNAE")}, 24));
    registry.addProvider(kClientes, provedorContatos(24));
    registry.addMethod(kClientes, QStringLiteral("fExisteLotacao"), fExisteLotacao);
    registry.addMethod(kClientes, QStringLiteral("fExisteCargo"), fExisteCargo);
    registry.addMethod(kClientes, QStringLiteral("fContatoEmUso"), fContatoEmUso);
    registry.addMethod(kClientes, QStringLiteral("fEvS1060Aberto"), fEvS1060Aberto);
    registry.addMethod(kClientes, QStringLiteral("fLocais"), fLocais);
    registry.addMethod(kClientes, QStringLiteral("fEstabelecimentos"), fEstabelecimentos);
    registry.addMethod(kClientes, QStringLiteral("fCadastroLotacao"), fCadastroLotacao);
    registry.addMethod(kClientes, QStringLiteral("fUploadPCMSOPendente"), fUploadPCMSOPendente);
}

} // namespace vemo::server
