#include "Contratos.h"
#include "CicloMapas.h"

#include "server/core/DbErrors.h"
#include "server/core/LinhaDelta.h"
#include "server/core/PgQuery.h"
#include "server/core/Registry.h"
#include "server/core/ServerContext.h"
#include "server/core/UserRights.h"

#include "core/rules/UCopiasMapa.h"
#include "core/rules/UDatas.h"
#include "platform/data/Direitos.h"

#include <QDate>
#include <QDateTime>

namespace vemo::server {

namespace {

using remote::Value;
using Args = QList<Value>;

const QString kClientes = QStringLiteral("TDMClientes");
const QString kCadastros = QStringLiteral("TDMCadastros");
constexpr int kMenuClientes = 1;
constexpr int kModuloClientes = 24;
constexpr int kRecursoContrato = 3;
constexpr int kModuloMapas = 301;

// The contracts' right as the contract form checks it: the client module's
// edit, then the operation on the resource "Contrato".
void direitoContrato(Session& s, int iOperacao)
{
    if (!s.registry().userLoginRequired())
        return;
    checkRight(s, kMenuClientes, kModuloClientes, opAlterar);
    checkResourceRights(s, kMenuClientes, kModuloClientes, kRecursoContrato, iOperacao);
}

int operacao(RowState estado)
{
    return estado == RowState::Inserted ? opIncluir : estado == RowState::Deleted ? opExcluir : opAlterar;
}

// Reading a contract's rows needs the view right of the contracts.
void leituraContrato(Session& s, const QStringList&, const QList<QVariant>&)
{
    if (!s.registry().userLoginRequired())
        return;
    checkResourceRights(s, kMenuClientes, kModuloClientes, kRecursoContrato, opConsultar);
}

} // namespace

void pGravaUltCobranca(Session& s, const QString& sComando)
{
    const QString comando = sComando.trimmed();
    if (comando.isEmpty() || !comando.startsWith(u'U'))
        return;
    const QStringList partes = comando.mid(1).split(u';');
    bool ok = false;
    const qint64 contrato = partes.value(0).toLongLong(&ok);
    // contract; (company; date;)+ and the empty text after the last ";".
    if (!ok || partes.size() < 4 || partes.size() % 2 != 0 || !partes.last().isEmpty())
        raiseUserMessage(QStringLiteral("O comando da última cobrança não foi reconhecido."));
    QSqlDatabase& db = s.database(DbRole::Client);
    const PgResult c = pgExec(db,
                              QStringLiteral("SELECT ID_Cliente, COALESCE(ID_Local, 0), ID_EmpServMed, ID_EmpServMT"
                                             " FROM Cli_Contratos WHERE ID_Contrato = $1"),
                              {contrato});
    if (c.rowCount() == 0 || c.isNull(0, 0))
        raiseUserMessage(QStringLiteral("O contrato %1 não foi encontrado para gravar a última cobrança.").arg(contrato));
    const qint64 cliente = c.value(0, 0).toLongLong();
    const qint64 local = c.value(0, 1).toLongLong();
    for (qsizetype i = 1; i + 1 < partes.size(); i += 2) {
        bool okEmpresa = false;
        const qint64 empresa = partes[i].toLongLong(&okEmpresa);
        const QDate data = QDate::fromString(partes[i + 1], Qt::ISODate);
        const bool daContrato = okEmpresa && ((!c.isNull(0, 2) && c.value(0, 2).toLongLong() == empresa)
                                              || (!c.isNull(0, 3) && c.value(0, 3).toLongLong() == empresa));
        if (!daContrato)
            raiseUserMessage(QStringLiteral("A empresa %1 não fatura este contrato. Escolha a empresa de faturamento "
                                            "antes de informar a última cobrança.")
                                 .arg(partes[i]));
        checkCompanyAccess(s, {empresa});
        if (!data.isValid())
            raiseUserMessage(QStringLiteral("A data da última cobrança (%1) não é válida.").arg(partes[i + 1]));
        const PgResult hoje = pgExec(db, QStringLiteral("SELECT CURRENT_DATE"));
        if (fUltCobrancaFutura(data, hoje.value(0, 0).toDate()))
            raiseUserMessage(QStringLiteral("A data da última cobrança não pode ser maior que a data do sistema."));
        pgExec(db,
               QStringLiteral("INSERT INTO Cli_Controle (ID_Cliente, ID_Local, ID_Empresa, Dta_UltCobranca)"
                              " VALUES ($1, $2, $3, $4) ON CONFLICT (ID_Cliente, ID_Local, ID_Empresa)"
                              " DO UPDATE SET Dta_UltCobranca = EXCLUDED.Dta_UltCobranca"),
               {cliente, local, empresa, data});
    }
}

namespace {

void aposGravar(Session& s, const QVariant& ownerData, const Delta&)
{
    pGravaUltCobranca(s, ownerData.toString());
}

// A contract put into force becomes its place's contract: the work site's
// (Cli_LotaSub) for a site of the client, else the client's (Cli_AD). The
// risk maps, the attendances and the convocations read it there.
void vinculaContrato(Session& s, const QVariant& ownerData, const Delta& delta)
{
    QSqlDatabase& db = s.database(DbRole::Client);
    for (const DeltaRow& row : delta.rows) {
        if (row.state != RowState::Inserted)
            continue;
        const LinhaDelta l(delta, row);
        const int contrato = l.inteiro("ID_Contrato");
        if (contrato < 1 || l.inteiro("ID_ContratoSub") != contrato)
            continue;
        const int local = l.inteiro("ID_Local");
        if (local > 0)
            pgExec(db,
                   QStringLiteral("UPDATE Cli_LotaSub SET ID_Contrato = $1 WHERE ID_Lotacao = $2 AND EXISTS"
                                  " (SELECT 1 FROM Cli_Lotacoes CL WHERE CL.ID_Lotacao = $2 AND CL.ID_Cliente = $3"
                                  " AND CL.Tipo_Lotacao = 1)"),
                   {contrato, local, l.valor("ID_Cliente")});
        else
            pgExec(db, QStringLiteral("UPDATE Cli_AD SET ID_Contrato = $1 WHERE ID_Cliente = $2"),
                   {contrato, l.valor("ID_Cliente")});
    }
    aposGravar(s, ownerData, delta);
}

// A contract row: the contracts' right for the row's operation.
void regrasContrato(Session& s, const QVariant&, const Delta&, DeltaRow& row)
{
    direitoContrato(s, operacao(row.state));
}

// A row of a contract: the contracts' edit right (the form checks the edit
// for every operation on them).
void regrasDetalheContrato(Session& s, const QVariant&, const Delta&, DeltaRow&)
{
    direitoContrato(s, opAlterar);
}

ProviderDef detalheContrato(const char* nome, const char* tabela, const QString& sql, QStringList chaves)
{
    ProviderDef p = detailProvider(QString::fromLatin1(nome), QString::fromLatin1(tabela), sql, std::move(chaves),
                                   kModuloClientes);
    // The contracts' rights are checked row by row below.
    p.checkRights = false;
    p.beforeUpdateRow = regrasDetalheContrato;
    p.beforeRead = leituraContrato;
    return p;
}

// A document row: the contracts' or the risk maps' right; never removed; its
// place (client, record, type) fixed; its deletion stamped by the server.
void regrasDocumento(Session& s, const QVariant& ownerData, const Delta& delta, DeltaRow& row)
{
    const LinhaDelta l(delta, row);
    if (row.state == RowState::Deleted) {
        // A map's copy whose file never came goes as it came: it was never a
        // document of the history.
        if (ownerData.toString().trimmed().isEmpty() && fCopiaSemArquivo(s, l.chave("ID_DoctoAnexo").toLongLong())) {
            if (s.registry().userLoginRequired())
                checkModuleRights(s, {kModuloMapas}, {opIncluir});
            return;
        }
        raiseUserMessage(QStringLiteral("Os documentos digitalizados não são excluídos do cadastro: use \"Excluir\" "
                                        "na lista de documentos, que os mantém no histórico."));
    }
    if (row.state == RowState::Modified) {
        for (const char* campo : {"ID_Cliente", "ID_Registro", "Tipo_Docto", "ID_DoctoAnexo"}) {
            if (l.tem(campo) && l.alterado(campo))
                raiseUserMessage(QStringLiteral("O cliente, o registro e o tipo de um documento digitalizado não "
                                                "podem ser alterados."));
        }
        const int status = l.indice("Status");
        if (status >= 0 && l.alterado("Status")) {
            const int antes = row.oldValues.value(status).toInt();
            const int depois = row.newValues.value(status).toInt();
            if (antes >= 2 || (depois != 0 && depois != 2))
                raiseUserMessage(QStringLiteral("Um documento excluído não volta a ficar ativo."));
            if (depois == 2) {
                // Who deleted it and when, as the server knows them.
                const int usuario = l.indice("ID_Usu_Exc");
                const int momento = l.indice("Dta_Exclusao");
                if (usuario >= 0)
                    row.newValues[usuario] = s.user().id;
                if (momento >= 0)
                    row.newValues[momento] = QDateTime::currentDateTime();
            }
        }
    }
    const int tipo = l.inteiro("Tipo_Docto");
    if (tipo == 1) {
        direitoContrato(s, opAlterar);
        const PgResult r = pgExec(s.database(DbRole::Client),
                                  QStringLiteral("SELECT 1 FROM Cli_Contratos WHERE ID_Contrato = $1 AND ID_Cliente = $2"),
                                  {l.valor("ID_Registro"), l.valor("ID_Cliente")});
        if (r.rowCount() == 0)
            raiseUserMessage(QStringLiteral("O documento deve pertencer a um contrato deste cliente."));
    } else if (s.registry().userLoginRequired()) {
        checkModuleRights(s, {kModuloMapas}, {operacao(row.state)});
    }
    // The withdrawal of a map's signed copy empties its slot's link; a new
    // copy's file links it.
    const QString comando = ownerData.toString().trimmed();
    if (!comando.isEmpty())
        pComandoCopiaMapa(s, comando, delta, row);
}

// Reading documents: a contract's need the contracts' view right, the
// others the risk maps' view right.
void leituraDocumentos(Session& s, const QStringList& nomes, const QList<QVariant>& valores)
{
    if (!s.registry().userLoginRequired())
        return;
    QVariant tipo;
    for (qsizetype i = 0; i < nomes.size(); ++i) {
        if (nomes[i].compare(QStringLiteral("Tipo_Docto"), Qt::CaseInsensitive) == 0)
            tipo = valores.value(i);
    }
    if (!tipo.isNull() && tipo.toInt() == 1)
        leituraContrato(s, nomes, valores);
    else
        checkModuleRights(s, {kModuloMapas}, {opConsultar});
}

// The risk map whose PCMSO lists the contract's exam (0: none): the map of
// the contract's work site, or the client's current map for a contract of
// the client as a whole.
qint64 mapaComExame(QSqlDatabase& db, const QVariant& contrato, const QVariant& exame)
{
    const PgResult r = pgExec(db,
                              QStringLiteral("SELECT ME.ID_MapRisco FROM Cli_Contratos CC"
                                             " LEFT JOIN Cli_LotaSub LS ON LS.ID_Lotacao = CC.ID_Local"
                                             " LEFT JOIN Cli_AD CA ON CA.ID_Cliente = CC.ID_Cliente"
                                             " JOIN Cli_MRExames ME ON ME.ID_MapRisco = CASE WHEN COALESCE(CC.ID_Local, 0) <> 0"
                                             " THEN LS.ID_MapRisco ELSE CA.ID_MapRisco END"
                                             " WHERE CC.ID_Contrato = $1 AND ME.ID_Exame = $2 AND ME.Status = 0"
                                             " AND ME.ID_MapRisco > 0 LIMIT 1"),
                              {contrato, exame});
    return r.rowCount() > 0 ? r.value(0, 0).toLongLong() : 0;
}

// A contract's complementary exam: the contracts' edit right; an exam that
// the PCMSO of the contract's place lists is removed only from the PCMSO.
void regrasExameContrato(Session& s, const QVariant&, const Delta& delta, DeltaRow& row)
{
    direitoContrato(s, opAlterar);
    if (row.state != RowState::Deleted)
        return;
    const LinhaDelta l(delta, row);
    QSqlDatabase& db = s.database(DbRole::Client);
    const qint64 mapa = mapaComExame(db, l.chave("ID_Contrato"), l.chave("ID_Exame"));
    if (mapa <= 0)
        return;
    const PgResult d = pgExec(db,
                              QStringLiteral("SELECT Descricao FROM Produtos WHERE ID_Produto = $1"),
                              {l.chave("ID_Exame")});
    raiseUserMessage(QStringLiteral("Informamos que o exame \"%1\" consta no PCMSO, por isso, a exclusão pode ser feita "
                                    "apenas por dentro da elaboração do PCMSO. Para mais informações, consulte o "
                                    "Supervisor Vemo® ou o Suporte Técnico. %2")
                         .arg(d.rowCount() > 0 ? d.text(0, 0).trimmed() : QString())
                         .arg(mapa));
}

// A row naming a person (ID_Fornecedor) that must hold a role: sSQL ($1 the
// person) finds it, else the row is refused with sMensagem (%1 the person).
void confereFornecedorMarcado(Session& s, const Delta& delta, DeltaRow& row, const QString& sSQL,
                              const QString& sMensagem)
{
    direitoContrato(s, opAlterar);
    const LinhaDelta l(delta, row);
    if (row.state == RowState::Deleted || !l.alterado("ID_Fornecedor"))
        return;
    const PgResult r = pgExec(s.database(DbRole::Client), sSQL, {l.valor("ID_Fornecedor")});
    if (r.rowCount() == 0)
        raiseUserMessage(sMensagem.arg(l.valor("ID_Fornecedor").toString()));
}

// A laboratory of a contract's exam is a supplier marked as a laboratory.
void regrasLaboratorioExame(Session& s, const QVariant&, const Delta& delta, DeltaRow& row)
{
    confereFornecedorMarcado(s, delta, row,
                             QStringLiteral("SELECT 1 FROM Pessoas P JOIN For_Cfg FC ON FC.ID_Fornecedor = P.ID_Pessoa"
                                            " WHERE P.ID_Pessoa = $1 AND P.Fornecedor = 1 AND FC.Laboratorio = 0"),
                             QStringLiteral("O fornecedor %1 não é um laboratório. Marque \"Laboratório Análise\" no "
                                            "cadastro do fornecedor ou escolha outro."));
}

// A clinic of a contract's clinical exam is a partner marked as accredited.
void regrasCredenciadaContrato(Session& s, const QVariant&, const Delta& delta, DeltaRow& row)
{
    confereFornecedorMarcado(s, delta, row,
                             QStringLiteral("SELECT 1 FROM Pessoas P JOIN Parc_Cfg PC ON PC.ID_Parceiro = P.ID_Pessoa"
                                            " WHERE P.ID_Pessoa = $1 AND P.Parceiro = 1 AND PC.Credenciada = 0"),
                             QStringLiteral("O parceiro %1 não é uma credenciada. Marque \"Credenciado\" no cadastro "
                                            "do parceiro ou escolha outro."));
}

Args fExameNoPCMSO(Session& s, const Args& args)
{
    if (s.registry().userLoginRequired())
        checkResourceRights(s, kMenuClientes, kModuloClientes, kRecursoContrato, opConsultar);
    return {Value::int32(int(mapaComExame(s.connection(DbRole::Reader), argInt(args, 0), argInt(args, 1))))};
}

Args fGravaUltCobranca(Session& s, const Args& args)
{
    direitoContrato(s, opAlterar);
    pGravaUltCobranca(s, argText(args, 0));
    return {Value::int32(1)};
}

} // namespace

void registerClientesContratos(Registry& registry)
{
    ProviderDef contratos = detailProvider(
        QStringLiteral("DsplCli_Contratos"), QStringLiteral("Cli_Contratos"),
        QStringLiteral("SELECT CC.*, CAST(CASE WHEN CC.ID_Local > 0 THEN CL.Descricao ELSE P.Nome END AS varchar(100))"
                       " AS Nome_Local FROM Cli_Contratos CC"
                       " LEFT JOIN Cli_Lotacoes CL ON CL.ID_Lotacao = CC.ID_Local"
                       " LEFT JOIN Pessoas P ON P.ID_Pessoa = CC.ID_Cliente"
                       " WHERE CC.ID_Cliente = :ID_Pessoa ORDER BY CC.ID_Contrato"),
        {QStringLiteral("ID_Cliente"), QStringLiteral("ID_Contrato")}, kModuloClientes);
    contratos.readOnlyFields = {QStringLiteral("Nome_Local")};
    contratos.checkRights = false;
    contratos.beforeUpdateRow = regrasContrato;
    contratos.beforeRead = leituraContrato;
    contratos.afterApply = vinculaContrato;
    registry.addProvider(kClientes, contratos);

    ProviderDef obs = detalheContrato("DspCli_ContrObs", "Cli_ContrObs",
                                      QStringLiteral("SELECT * FROM Cli_ContrObs WHERE ID_Contrato = :ID_Contrato"),
                                      {QStringLiteral("ID_Contrato")});
    obs.afterApply = aposGravar;
    registry.addProvider(kClientes, obs);
    ProviderDef tabela = detalheContrato("DspCli_ContrTabDesc", "Cli_ContrTabDesc",
                                         QStringLiteral("SELECT * FROM Cli_ContrTabDesc WHERE ID_Contrato = :ID_Contrato"
                                                        " ORDER BY Qtde"),
                                         {QStringLiteral("ID_Contrato"), QStringLiteral("Qtde")});
    tabela.afterApply = aposGravar;
    registry.addProvider(kClientes, tabela);
    registry.addProvider(kClientes,
                         detalheContrato("DspCli_ContrItens", "Cli_ContrItens",
                                         QStringLiteral("SELECT * FROM Cli_ContrItens WHERE ID_Contrato = :ID_Contrato"
                                                        " ORDER BY Dsc_Produto, ID_Produto"),
                                         {QStringLiteral("ID_Contrato"), QStringLiteral("ID_Produto")}));

    // The complementary exams of a contract, their laboratories and packages
    // (a laboratory's values and the package go with their exam's delete, in
    // the database), and the prepaid clinical exams.
    ProviderDef exames = detalheContrato(
        "DspCli_ContrExCompl", "Cli_ContrExCompl",
        QStringLiteral("SELECT CE.*, CAST(P.Descricao AS varchar(60)) AS DscExame FROM Cli_ContrExCompl CE"
                       " LEFT JOIN Produtos P ON P.ID_Produto = CE.ID_Exame"
                       " WHERE CE.ID_Contrato = :ID_Contrato ORDER BY DscExame, CE.ID_Exame"),
        {QStringLiteral("ID_Contrato"), QStringLiteral("ID_Exame")});
    exames.readOnlyFields = {QStringLiteral("DscExame")};
    exames.beforeUpdateRow = regrasExameContrato;
    registry.addProvider(kClientes, exames);
    ProviderDef laboratorios = detalheContrato(
        "DspCli_ExComplFor", "Cli_ExComplFor",
        QStringLiteral("SELECT EF.*, CAST(P.Nome AS varchar(60)) AS Nome_Fornecedor FROM Cli_ExComplFor EF"
                       " LEFT JOIN Pessoas P ON P.ID_Pessoa = EF.ID_Fornecedor"
                       " WHERE EF.ID_Contrato = :ID_Contrato AND EF.ID_Exame = :ID_Exame"
                       " ORDER BY Nome_Fornecedor, EF.ID_Fornecedor"),
        {QStringLiteral("ID_Contrato"), QStringLiteral("ID_Exame"), QStringLiteral("ID_Fornecedor")});
    laboratorios.readOnlyFields = {QStringLiteral("Nome_Fornecedor")};
    laboratorios.beforeUpdateRow = regrasLaboratorioExame;
    registry.addProvider(kClientes, laboratorios);
    registry.addProvider(kClientes,
                         detalheContrato("DspCli_ExComplPrePago", "Cli_ExComplPrePago",
                                         QStringLiteral("SELECT * FROM Cli_ExComplPrePago WHERE ID_Contrato = :ID_Contrato"
                                                        " AND ID_Exame = :ID_Exame"),
                                         {QStringLiteral("ID_Contrato"), QStringLiteral("ID_Exame")}));
    registry.addProvider(kClientes,
                         detalheContrato("DspCli_ExMedPrePago", "Cli_ExMedPrePago",
                                         QStringLiteral("SELECT * FROM Cli_ExMedPrePago WHERE ID_Contrato = :ID_Contrato"),
                                         {QStringLiteral("ID_Contrato")}));
    // The clinical exam's sale values per accredited clinic.
    ProviderDef credenciadas = detalheContrato(
        "DspCli_ExMedFor", "Cli_ExMedFor",
        QStringLiteral("SELECT EF.*, CAST(P.Nome AS varchar(60)) AS Nome_Fornecedor FROM Cli_ExMedFor EF"
                       " LEFT JOIN Pessoas P ON P.ID_Pessoa = EF.ID_Fornecedor"
                       " WHERE EF.ID_Contrato = :ID_Contrato ORDER BY Nome_Fornecedor, EF.ID_Fornecedor"),
        {QStringLiteral("ID_Contrato"), QStringLiteral("ID_Fornecedor")});
    credenciadas.readOnlyFields = {QStringLiteral("Nome_Fornecedor")};
    credenciadas.beforeUpdateRow = regrasCredenciadaContrato;
    registry.addProvider(kClientes, credenciadas);
    registry.addMethod(kClientes, QStringLiteral("fExameNoPCMSO"), fExameNoPCMSO);

    // The charges: written by the invoicing, only listed here.
    ProviderDef cobrancas;
    cobrancas.name = QStringLiteral("DspCli_Cobrancas");
    cobrancas.statement = QStringLiteral(
        "SELECT CAST(E.Nome AS varchar(100)) AS Nome_Empresa,"
        " CAST(CASE WHEN COALESCE(CC.ID_Local, 0) > 0 THEN CL.Descricao ELSE P.Nome END AS varchar(100)) AS Nome_Local,"
        " CC.Dta_Cobranca, CC.Dta_Inicio, CC.ID_Contrato, CC.ID_Fatura, CC.ID_Titulo, CC.ServMedCalc, CC.ServMTCalc,"
        " CC.Dta_Cad, CAST(U.Usuario AS varchar(30)) AS Usuario, CC.ID_Cliente, CC.ID_Empresa, CC.ID_Local,"
        " CC.ID_Usu_Cad, CC.ServMed, CC.ServMT FROM Cli_Cobrancas CC"
        " LEFT JOIN Pessoas E ON E.ID_Pessoa = CC.ID_Empresa"
        " LEFT JOIN Pessoas P ON P.ID_Pessoa = CC.ID_Cliente"
        " LEFT JOIN Cli_Lotacoes CL ON CL.ID_Lotacao = CC.ID_Local"
        " LEFT JOIN Usu_Cfg U ON U.ID_Usuario = CC.ID_Usu_Cad"
        " WHERE CC.ID_Cliente = :ID_Cliente ORDER BY CC.Dta_Cobranca DESC, Nome_Empresa");
    cobrancas.allowCommandText = false;
    cobrancas.beforeRead = leituraContrato;
    registry.addProvider(kClientes, cobrancas);

    QStringList colunasAdendo;
    for (const QString& c : fColunasCopiaMapa(2))
        colunasAdendo << QStringLiteral("ADA.") + c;
    ProviderDef doctos = detailProvider(
        QStringLiteral("DspDoctos_Anexo"), QStringLiteral("Doctos_Anexo"),
        // Type 6: every document of a risk map (types 2 to 5), its manual
        // attachments and its programmes' signed copies alike. An addendum's
        // copy (ID_RegFilho) carries its addendum's states and slot links.
        QStringLiteral("SELECT DA.*, CAST(U.Usuario AS varchar(30)) AS Usuario, AD.Status AS StatusAd,"
                       " AD.Status_PPRA AS Status_PPRAAd, AD.Status_PCMSO AS Status_PCMSOAd, %1"
                       " FROM (SELECT CAST(:Tipo_Docto AS integer) AS Tipo) P"
                       " JOIN Doctos_Anexo DA ON DA.Tipo_Docto = P.Tipo OR (P.Tipo = 6 AND DA.Tipo_Docto BETWEEN 2 AND 5)"
                       " LEFT JOIN Usu_Cfg U ON U.ID_Usuario = DA.ID_Usu_Cad"
                       " LEFT JOIN Cli_MRAdendos AD ON DA.Tipo_Docto BETWEEN 2 AND 5 AND DA.ID_RegFilho > 0"
                       " AND AD.ID_MapRisco = DA.ID_Registro AND AD.ID_Adendo = DA.ID_RegFilho"
                       " LEFT JOIN Cli_MRAdendosAd ADA ON ADA.ID_MapRisco = AD.ID_MapRisco AND ADA.ID_Adendo = AD.ID_Adendo"
                       " WHERE DA.ID_Cliente = :ID_Cliente"
                       " AND DA.ID_Registro = :ID_Registro ORDER BY DA.Dta_Docto, DA.ID_DoctoAnexo")
            .arg(colunasAdendo.join(QStringLiteral(", "))),
        {QStringLiteral("ID_DoctoAnexo")}, kModuloClientes);
    doctos.rightsModules = {kModuloClientes, kModuloMapas};
    doctos.readOnlyFields = QStringList{QStringLiteral("Usuario"), QStringLiteral("StatusAd"),
                                        QStringLiteral("Status_PPRAAd"), QStringLiteral("Status_PCMSOAd")}
        + fColunasCopiaMapa(2);
    doctos.checkRights = false;
    doctos.beforeUpdateRow = regrasDocumento;
    doctos.beforeRead = leituraDocumentos;
    registry.addProvider(kCadastros, doctos);

    registry.addMethod(kClientes, QStringLiteral("fGravaUltCobranca"), fGravaUltCobranca);
}

} // namespace vemo::server
