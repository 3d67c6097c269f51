// The people modules against a real VemoServer: the person pre-check, the
// dispatcher's include of a person (taking over a person already kept or
// appending a new one), the search dialog (searches that ignore case and
// accents, multi-select into CdsTmp, the rights check, maintenance from the
// result) and the main window's search of a people module.

#include "support/RecusaDireito.h"
#include "ModulosTestSupport.h"

#include "core/MainWindowState.h"
#include "core/UCadValidaNovo.h"
#include "core/UDM1.h"
#include "core/UManutencao.h"
#include "core/UPermissao.h"
#include "core/UPesquisa.h"
#include "core/UPrincipal.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/testing/MessageLog.h"
#include "support/TestServer.h"

#include <QApplication>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <gtest/gtest.h>

using namespace vemo;
using namespace vemo::test;

namespace {

void sql(const QString& texto)
{
    QSqlQuery q(vemo::testing::TestServer::shared().database());
    ASSERT_TRUE(q.exec(texto)) << texto.toStdString() << ": " << q.lastError().text().toStdString();
}

// The persons of the suite:
//   101 supplier only, CNPJ 11222333000181; 104 keeps another CNPJ only as a
//       copy (NroDocto_Obrig 1), so it is never found;
//   102 client "Clínica São João", CNPJ 11444777000161, blocked (Cli_AD);
//   106, 107, 108, 109 clients without documents (106 inactive);
//   103 contact and employee "José da Silva", CPF 52998224725, active employee
//       of 102, 108 and 109 (and inactive of 107);
//   105 user "Ângela Souza", CPF 11144477735, login "angela";
//   110 supplier "Fornecedor Alfanumérico", CNPJ with letters 12ABC34501DE35;
//   60 a user who may include clients (not edit them) and view users.
void criaBase()
{
    static bool criada = false;
    if (criada)
        return;
    criada = true;
    sql(QStringLiteral(
        "INSERT INTO Pessoas (ID_Pessoa, Nome, Fantasia, Tipo_Pessoa, Nro_Docto, NroDocto_Obrig, Fornecedor, Cliente,"
        " Contato, Funcionario, Usuario, Status) VALUES"
        " (101, 'Fornecedor Único Ltda', 'Único', 1, '11222333000181', 0, 1, 0, 0, 0, 0, 0),"
        " (102, 'Clínica São João', 'São João', 1, '11444777000161', 0, 0, 1, 0, 0, 0, 0),"
        " (103, 'José da Silva', 'Zé', 0, '52998224725', 0, 0, 0, 1, 1, 0, 0),"
        " (104, 'Cópia', NULL, 1, '12345678000195', 1, 1, 0, 0, 0, 0, 0),"
        " (105, 'Ângela Souza', NULL, 0, '11144477735', 0, 0, 0, 0, 0, 2, 0),"
        " (106, 'CLINICA SAO JOAO FILIAL', NULL, 1, NULL, 1, 0, 1, 0, 0, 0, 1),"
        " (107, 'Outra Empresa', NULL, 1, NULL, 1, 0, 1, 0, 0, 0, 0),"
        " (108, 'Cliente Beta', NULL, 1, NULL, 1, 0, 1, 0, 0, 0, 0),"
        " (109, 'Cliente Alfa', NULL, 1, NULL, 1, 0, 1, 0, 0, 0, 0),"
        " (110, 'Fornecedor Alfanumérico', NULL, 1, '12ABC34501DE35', 0, 1, 0, 0, 0, 0, 0),"
        " (60, 'Usuário Restrito', NULL, 0, NULL, 1, 0, 0, 0, 0, 2, 0)"));
    sql(QStringLiteral("INSERT INTO Cli_AD (ID_Cliente, Atendimento, Bloqueado) VALUES (102, 0, 1)"));
    sql(QStringLiteral("INSERT INTO Usu_Cfg (ID_Usuario, Usuario) VALUES (105, 'angela'), (60, 'restrito')"));
    // User 60 may view clients and users; the supervisor (id 1) holds the
    // rows of clients and users too, and none of companies.
    sql(QStringLiteral("INSERT INTO Usu_PerfMenus (ID_Usuario, ID_Menu, CA) VALUES (60, 1, 0), (60, 30, 0),"
                       " (1, 1, 0), (1, 30, 0)"));
    sql(QStringLiteral(
        "INSERT INTO Usu_PerfModulos (ID_Usuario, ID_Menu, ID_Modulo, CA, Consultar, Alterar, Incluir, Excluir)"
        " VALUES (60, 1, 24, 0, 0, 1, 0, 1), (60, 30, 201, 0, 0, 1, 1, 1), (1, 1, 24, 0, 0, 0, 0, 0),"
        " (1, 30, 201, 0, 0, 0, 0, 0)"));
    // The employees' links to clients: the pre-check reads these columns.
    sql(QStringLiteral("INSERT INTO Cli_Funcionarios (ID_Cliente, ID_Funcionario, Status) VALUES (102, 103, 0),"
                       " (108, 103, 0), (109, 103, 0), (107, 103, 1)"));
}

class ModulosServidor : public ::testing::Test {
protected:
    static void SetUpTestSuite() { criaBase(); }

    TDM1 dm;
    vemo::testing::MessageLog log;

    void SetUp() override
    {
        vemo::testing::TestServer& server = vemo::testing::TestServer::shared();
        if (server.sessionToken().isEmpty())
            server.logIn();
        dm.SQLConn->SetHostName(server.host());
        dm.SQLConn->SetPort(server.port());
        dm.SQLConn->SetApp(QStringLiteral("Local"));
        dm.SQLConn->Open();
        logado(1, 1);
        mainWindowState().LbPesquisarPor.Tag = 0;
    }

    void logado(int id, int tipo)
    {
        DataPacket u;
        u.fields = {FieldDef{"ID_Usuario", FieldType::Integer}, FieldDef{"Tipo_Usuario", FieldType::SmallInt}};
        u.rows = {{id, tipo}};
        dm.CdsUsuConn->SetData(u);
        for (ClientDataSet* cache : {dm.CdsUsu_Menus, dm.CdsUsu_Modulos, dm.CdsUsu_Recursos})
            cache->SetTag(0);
    }

    QString valor(ClientDataSet* ds, const char* campo) { return ds->FieldByName(QString::fromLatin1(campo))->AsString(); }
};

// --- The person pre-check ------------------------------------------------------------------------------

struct PreCheckCase {
    const char* nome;
    int tipo;           // the form's Tag
    int documento;      // 0 CPF, 1 CNPJ, 2 CAEPF
    const char* numero;
    QList<int> respostas; // answers to the questions
    QStringList mensagens;
    int resultado;      // the dialog's modal result (0: still open)
    int encontrados;    // the Tag of CdsPessoa
};

class PreCheck : public ModulosServidor, public ::testing::WithParamInterface<PreCheckCase> { };

TEST_P(PreCheck, LooksForThePrincipalHolderOfTheDocument)
{
    const PreCheckCase& c = GetParam();
    mainWindowState().LbPesquisarPor.Tag = 102;
    for (int r : c.respostas)
        log.answer(r);
    TFrmCadValidaNovo form;
    SetTag(&form, c.tipo);
    int resultado = -1;
    ModalScope modal([&](QDialog*) { return resultado = digita(c.documento, QString::fromLatin1(c.numero))(form); });
    ShowModal(&form);
    EXPECT_EQ(log.texts(), c.mensagens);
    EXPECT_EQ(resultado, c.resultado);
    EXPECT_EQ(form.CdsPessoa->Tag(), c.encontrados);
    EXPECT_FALSE(form.CdsPessoa->Active()) << "the result is emptied and closed";
    if (c.resultado == mrOk && c.encontrados > 0) {
        ClientDataSet* destino = form.fDataSetDestino();
        ASSERT_TRUE(destino->Active());
        EXPECT_EQ(destino->RecordCount(), c.encontrados) << "the found rows replace the module dataset's";
        EXPECT_EQ(destino->FieldByName(QStringLiteral("Nro_Docto"))->AsString(), QString::fromLatin1(c.numero));
    }
}

const QString kCNPJ = QStringLiteral("Número CNPJ");
const QString kCPF = QStringLiteral("Número CPF");
const QString kFuncionarioOutros = QStringLiteral(
    "Este CPF já consta no cadastrado na(s) seguinte(s) empresa(s):\n\n- Cliente Alfa\n- Cliente Beta\n\n"
    "Deseja prosseguir com o cadastro?");

INSTANTIATE_TEST_SUITE_P(
    Pessoas, PreCheck,
    ::testing::Values(
        PreCheckCase{"ClientWithTheCnpjOfASupplierIsAsked", vnCliente, 1, "11222333000181", {mbYes},
                     {kCNPJ + " já está cadastrado no seu sistema. Deseja realmente incluir como cliente?"}, mrOk, 1},
        PreCheckCase{"AnsweringNoKeepsTheDialogOpen", vnCliente, 1, "11222333000181", {mbNo},
                     {kCNPJ + " já está cadastrado no seu sistema. Deseja realmente incluir como cliente?"}, 0, 1},
        PreCheckCase{"ClientAlreadyAClientIsNotAsked", vnCliente, 1, "11444777000161", {}, {}, mrOk, 1},
        PreCheckCase{"ProspectWithTheDocumentOfAClientIsRefused", vnProspect, 1, "11444777000161", {},
                     {kCNPJ + " já está cadastrado como Cliente. Não há necessidade de cadastrá-lo como Prospect."}, 0,
                     1},
        PreCheckCase{"CopyWithoutPrincipalDocumentIsNeverFound", vnFornecedor, 1, "12345678000195", {}, {}, mrOk, 0},
        PreCheckCase{"UnknownDocumentFindsNobody", vnEmpresa, 1, "45997418000153", {}, {}, mrOk, 0},
        PreCheckCase{"RequiredDocumentLeftEmpty", vnParceiro, 1, "", {}, {"Obrigatório o preenchemento do Número CNPJ"},
                     0, 0},
        PreCheckCase{"OptionalDocumentLeftEmptyClosesAtOnce", vnContato, 0, "", {}, {}, mrOk, 0},
        PreCheckCase{"AllZeroCnpjIsInvalid", vnCliente, 1, "00000000000000", {}, {"Número do CNPJ inválido!"}, 0, 0},
        PreCheckCase{"WrongCpfIsInvalid", vnContato, 0, "52998224726", {}, {"Número do CPF inválido!"}, 0, 0},
        PreCheckCase{"CaepfIsSearchedAsTyped", vnFornecedor, 2, "11222333000181", {mbYes}, {}, mrOk, 1},
        PreCheckCase{"ContactAlreadyAContactIsNotAsked", vnContato, 0, "52998224725", {}, {}, mrOk, 1},
        PreCheckCase{"EmployeeOfOtherClientsListsThemInOrder", vnFuncionario, 0, "52998224725", {mbYes},
                     {kFuncionarioOutros}, mrOk, 1},
        PreCheckCase{"UserFoundByTheServersCpfSearch", vnUsuario, 0, "52998224725", {mbYes},
                     {kCPF + " já está cadastrado no seu sistema. Deseja realmente incluir como usuário?"}, mrOk, 1},
        PreCheckCase{"UserAlreadyAUserIsNotAsked", vnUsuario, 0, "11144477735", {}, {}, mrOk, 1}),
    [](const auto& info) { return std::string(info.param.nome); });

// The refusals of the list with their named rights read as the plain one.
QStringList semNomes(const QStringList& textos)
{
    QStringList r;
    for (const QString& t : textos)
        r << test::fSemNomeDireito(t);
    return r;
}

TEST_F(ModulosServidor, PreCheckTitleAndDocumentKindByThePersonKind)
{
    const struct {
        int tipo;
        const char* titulo;
        bool soCPF;
    } casos[] = {
        {vnEmpresa, "Vemo® q5 - Incluindo nova Empresa Unidade", false},
        {vnContato, "Vemo® q5 - Incluindo novo Contato", true},
        {vnProfissional, "Vemo® q5 - Incluindo novo Profissional Técnico", true},
        {vnCliente, "Vemo® q5 - Incluindo novo Cliente", false},
        {vnFuncionario, "Vemo® q5 - Incluindo novo Funcionário", true},
        {vnUsuario, "Vemo® q5 - Incluindo novo Usuário", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipo);
        TFrmCadValidaNovo form;
        SetTag(&form, c.tipo);
        ModalScope modal([](QDialog*) { return mrCancel; });
        ShowModal(&form);
        EXPECT_EQ(form.windowTitle(), QString::fromUtf8(c.titulo));
        EXPECT_EQ(fItemIndex(form.GboxTipoPessoa), c.soCPF ? 0 : 1);
        EXPECT_EQ(form.GboxTipoPessoa->isEnabled(), !c.soCPF);
        EXPECT_EQ(form.LbNroDocto->text(), c.soCPF ? kCPF : kCNPJ);
        EXPECT_EQ(form.MaskEdNro_Docto->EditMask(),
                  c.soCPF ? QStringLiteral("999.999.999-99;0; ") : QStringLiteral(">aa.aaa.aaa/aaaa-99;0; "));
    }
}

// A company whose CNPJ has letters, typed as a user would, in lower case:
// the mask shows and keeps it in upper case, the check passes and the
// server's row is found.
TEST_F(ModulosServidor, PreCheckFindsACompanyByACnpjWithLetters)
{
    log.answer(mbYes);
    TFrmCadValidaNovo form;
    SetTag(&form, vnCliente);
    QString mostrado;
    int resultado = -1;
    ModalScope modal([&](QDialog*) {
        form.MaskEdNro_Docto->setFocus();
        form.MaskEdNro_Docto->setCursorPosition(0);
        QTest::keyClicks(form.MaskEdNro_Docto, QStringLiteral("12abc34501de35"));
        mostrado = form.MaskEdNro_Docto->EditText();
        form.BtnOk->click();
        return resultado = form.result();
    });
    ShowModal(&form);
    EXPECT_EQ(mostrado, QStringLiteral("12.ABC.345/01DE-35"));
    EXPECT_EQ(log.texts(),
              QStringList{kCNPJ + " já está cadastrado no seu sistema. Deseja realmente incluir como cliente?"});
    EXPECT_EQ(resultado, mrOk);
    EXPECT_EQ(form.CdsPessoa->Tag(), 1);
    EXPECT_EQ(form.MaskEdNro_Docto->Text(), QStringLiteral("12ABC34501DE35"));
    ClientDataSet* destino = form.fDataSetDestino();
    ASSERT_TRUE(destino->Active());
    EXPECT_EQ(destino->FieldByName(QStringLiteral("ID_Pessoa"))->AsInteger(), 110);
    EXPECT_EQ(destino->FieldByName(QStringLiteral("Nro_Docto"))->AsString(), QStringLiteral("12ABC34501DE35"));
}

// --- Include on a people module -----------------------------------------------------------------------

class IncluiPessoa : public ModulosServidor {
protected:
    IncluiPessoa()
        : forms({"TFrmCadClientes", "TFrmCadEmpresas", "TFrmCadContatos", "TFrmCadProspects", "TFrmCadUsuarios",
                 "TFrmCadFuncionarios"})
    {
    }
    FormsModulo forms;
};

// The CPF typed as a user types it, into the edit the dialog gives the
// focus, reaches the new record of every kind that asks a CPF only.
TEST_F(IncluiPessoa, TheCpfTypedInThePreCheckReachesTheNewRecord)
{
    const struct {
        qint16 modulo;
        ClientDataSet* TDM1::*ds;
    } casos[] = {{116, &TDM1::CdsContatos}, {201, &TDM1::CdsUsuarios}};
    QString mostrado;
    forms.preCheck = [&](TFrmCadValidaNovo& f) {
        f.activateWindow();
        if (!QTest::qWaitForWindowActive(&f, 2000))
            QApplication::setActiveWindow(&f);
        QWidget* foco = QApplication::focusWidget();
        EXPECT_EQ(foco, f.MaskEdNro_Docto);
        QTest::keyClicks(foco ? foco : f.MaskEdNro_Docto, QStringLiteral("39053344705"));
        mostrado = f.MaskEdNro_Docto->EditText();
        f.BtnOk->click();
        return f.result();
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.modulo);
        ClientDataSet* ds = dm.*c.ds;
        forms.observa = [ds] { return ds->FieldByName(QStringLiteral("Nro_Docto"))->AsString(); };
        forms.mostras.clear();
        pManutencaoModulo(c.modulo, acIncluir);
        EXPECT_EQ(mostrado, QStringLiteral("390.533.447-05"));
        ASSERT_EQ(forms.mostras.size(), 1);
        EXPECT_EQ(forms.mostras[0].observado, QStringLiteral("39053344705"));
        ds->Cancel();
    }
}

TEST_F(IncluiPessoa, SupplierTakesTheClientRoleWithoutTheEditRight)
{
    logado(60, 2); // may include clients, not edit them
    forms.preCheck = digita(1, QStringLiteral("11222333000181"));
    log.answer(mbYes);
    Field* papel = nullptr;
    forms.observa = [&] {
        papel = dm.CdsClientes->FieldByName(QStringLiteral("Cliente"));
        return QStringLiteral("%1 %2 %3").arg(int(dm.CdsClientes->State())).arg(papel->Tag()).arg(dm.CdsClientes->Tag());
    };
    pManutencaoModulo(24, acIncluir);
    ASSERT_EQ(forms.mostras.size(), 1);
    EXPECT_EQ(forms.mostras[0].observado, QStringLiteral("%1 1 24").arg(int(DataSetState::Edit)));
    EXPECT_EQ(valor(dm.CdsClientes, "ID_Pessoa"), QStringLiteral("101"));
    EXPECT_EQ(dm.CdsClientes->Tag(), 24);
    dm.CdsClientes->Cancel();
}

TEST_F(IncluiPessoa, ClientAlreadyKeptOpensOnItsRowWithoutEditing)
{
    forms.preCheck = digita(1, QStringLiteral("11444777000161"));
    forms.observa = [&] {
        return QStringLiteral("%1 %2").arg(int(dm.CdsClientes->State()))
            .arg(dm.CdsClientes->FieldByName(QStringLiteral("Cliente"))->Tag());
    };
    pManutencaoModulo(24, acIncluir);
    ASSERT_EQ(forms.mostras.size(), 1);
    EXPECT_EQ(forms.mostras[0].observado, QStringLiteral("%1 0").arg(int(DataSetState::Browse)));
    EXPECT_EQ(valor(dm.CdsClientes, "Nome"), QStringLiteral("Clínica São João"));
    EXPECT_EQ(valor(dm.CdsClientes, "Bloqueado"), QStringLiteral("1")) << "the client's own columns came along";
    EXPECT_TRUE(log.texts().isEmpty());
}

TEST_F(IncluiPessoa, NewCompanyGetsTheTypedDocumentAndNoPostalCode)
{
    forms.preCheck = digita(1, QStringLiteral("45997418000153"));
    forms.observa = [&] {
        ClientDataSet* e = dm.CdsEmpresas;
        return QStringLiteral("%1|%2|%3|%4")
            .arg(int(e->State()))
            .arg(valor(e, "Tipo_Pessoa"), valor(e, "Nro_Docto"))
            .arg(e->FieldByName(QStringLiteral("Cep"))->IsNull() ? QStringLiteral("sem CEP") : valor(e, "Cep"));
    };
    pManutencaoModulo(200, acIncluir);
    ASSERT_EQ(forms.mostras.size(), 1);
    EXPECT_EQ(forms.mostras[0].observado, QStringLiteral("%1|1|45997418000153|sem CEP").arg(int(DataSetState::Insert)));
    dm.CdsEmpresas->Cancel();
}

TEST_F(IncluiPessoa, ContactWithoutDocumentIsMarkedAndACancelClearsTheRole)
{
    forms.preCheck = digita(0, QString(), QStringLiteral("01310100"));
    forms.resultado = mrCancel;
    forms.observa = [&] {
        ClientDataSet* c = dm.CdsContatos;
        return QStringLiteral("%1|%2|%3")
            .arg(valor(c, "NroDocto_Obrig"), valor(c, "Cep"),
                 c->FieldByName(QStringLiteral("Nro_Docto"))->IsNull() ? QStringLiteral("sem documento") : QString());
    };
    pManutencaoModulo(116, acIncluir);
    ASSERT_EQ(forms.mostras.size(), 1);
    EXPECT_EQ(forms.mostras[0].observado, QStringLiteral("1|01310100|sem documento"));
    EXPECT_EQ(dm.CdsContatos->FieldByName(QStringLiteral("Contato"))->Tag(), 0);
    dm.CdsContatos->Cancel();
}

TEST_F(IncluiPessoa, ContactFoundHandsItsIdToTheForm)
{
    forms.preCheck = digita(0, QStringLiteral("52998224725"));
    forms.observa = [&] { return QString::number(dm.CdsContatos->FieldByName(QStringLiteral("Contato"))->Tag()); };
    pManutencaoModulo(116, acIncluir);
    ASSERT_EQ(forms.mostras.size(), 1);
    EXPECT_EQ(forms.mostras[0].observado, QStringLiteral("103"));
}

TEST_F(IncluiPessoa, RefusedPreCheckOrCancelOpensNoForm)
{
    forms.preCheck = digita(1, QStringLiteral("11444777000161")); // a client is no prospect
    bool abortou = true;
    Guard([&] {
        pManutencaoModulo(40, acIncluir);
        abortou = false;
    });
    EXPECT_TRUE(abortou);
    forms.preCheck = nullptr; // cancelled
    Guard([&] { pManutencaoModulo(24, acIncluir); });
    EXPECT_TRUE(forms.mostras.isEmpty());
    EXPECT_FALSE(dm.CdsClientes->Active());
}

TEST_F(IncluiPessoa, UsersAreIncludedOnlyByASupervisor)
{
    logado(60, 2);
    bool preCheck = false;
    forms.preCheck = [&](TFrmCadValidaNovo&) {
        preCheck = true;
        return int(mrCancel);
    };
    Guard([&] { pManutencaoModulo(201, acIncluir); });
    EXPECT_EQ(log.texts(), QStringList{fMsgSomenteSupervisor()});
    EXPECT_FALSE(preCheck);
}

TEST_F(IncluiPessoa, EmployeeOfTheCurrentClientOpensWithoutEditing)
{
    // The employee dataset's field list: the person columns, typed by the server.
    for (const QString& coluna : fColunasPessoa().remove(QStringLiteral("P.")).split(u',')) {
        FieldDef def;
        def.name = coluna.trimmed();
        def.type = FieldType::Unknown;
        dm.CdsFuncionarios->AddField(def);
    }
    mainWindowState().LbPesquisarPor.Tag = 102;
    DataPacket vinculos;
    vinculos.fields = {FieldDef{"ID_Funcionario", FieldType::Integer}, FieldDef{"ID_Cliente", FieldType::Integer}};
    vinculos.rows = {{103, 102}};
    dm.CdsCli_Funcionarios->SetData(vinculos);
    forms.preCheck = digita(0, QStringLiteral("52998224725"));
    log.answer(mbYes); // the other clients listed
    forms.observa = [&] {
        return QStringLiteral("%1 %2 %3")
            .arg(int(dm.CdsFuncionarios->State()))
            .arg(dm.CdsCli_Funcionarios->Tag())
            .arg(dm.CdsFuncionarios->FieldByName(QStringLiteral("Funcionario"))->Tag());
    };
    pManutencaoModulo(160, acIncluir);
    ASSERT_EQ(forms.mostras.size(), 1);
    EXPECT_EQ(forms.mostras[0].observado, QStringLiteral("%1 0 103").arg(int(DataSetState::Browse)));
}

// --- The search dialog ----------------------------------------------------------------------------------

class Pesquisa : public ModulosServidor {
protected:
    // Opens the dialog; `faz` plays the user and gives the modal result.
    int abre(qint16 modulo, ClientDataSet* ds, const FiltroPesquisa& filtro, const QString& campo, qint16 manutencao,
             qint16 selecaoUnica, const std::function<int(TFrmPesquisa&)>& faz)
    {
        // Other windows (those the dispatcher opens from the dialog) go to the
        // responder that was there before.
        ModalResponder anterior;
        anterior = SetModalResponder([&](QDialog* d) {
            auto* f = qobject_cast<TFrmPesquisa*>(d);
            if (!f)
                return anterior ? anterior(d) : int(mrCancel);
            titulo = d->windowTitle();
            return faz(*f);
        });
        const auto restaura = qScopeGuard([&] { SetModalResponder(anterior); });
        return fPesquisar(modulo, ds, filtro, campo, QStringLiteral("Clientes"), manutencao, 1, selecaoUnica);
    }

    static void pesquisa(TFrmPesquisa& f, int tipo, const QString& texto)
    {
        f.CmbTipoPesquisa->setCurrentIndex(tipo);
        f.EdTextoPesquisa->setText(texto);
        Guard([&] { f.BtnPesquisaClick(); });
    }

    // The names of the rows, sorted (the server orders by the database's
    // collation).
    static QStringList nomes(ClientDataSet* ds)
    {
        QStringList r;
        for (ds->First(); !ds->Eof(); ds->Next())
            r << ds->FieldByName(QStringLiteral("Nome"))->AsString();
        r.sort();
        return r;
    }

    // Selects the row of that name in a multi-select grid.
    static void seleciona(TFrmPesquisa& f, ClientDataSet* ds, const QString& nome)
    {
        ASSERT_TRUE(ds->Locate(QStringLiteral("Nome"), nome));
        f.DBGridPesquisa->selectionModel()->select(f.DBGridPesquisa->model()->index(ds->RecNo() - 1, 0),
                                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    QString titulo;
};

TEST_F(Pesquisa, SearchesIgnoreCaseAndAccentsByMatchKind)
{
    QStringList contagens;
    QList<QStringList> achados;
    abre(24, dm.CdsClientes, FiltroPesquisa{}, QStringLiteral("Nome"), 1, 1, [&](TFrmPesquisa& f) {
        EXPECT_EQ(f.CmbDisplayLabel->currentText(), QStringLiteral("Nome"));
        for (auto [tipo, texto] : {std::pair{int(tpQualquerParte), QStringLiteral("sao joao")},
                                   std::pair{int(tpIniciais), QStringLiteral("CLÍNICA")},
                                   std::pair{int(tpExata), QStringLiteral("clinica são joão")},
                                   std::pair{int(tpQualquerParte), QStringLiteral("'; DROP TABLE Pessoas; --")}}) {
            pesquisa(f, tipo, texto);
            achados << nomes(dm.CdsClientes);
            contagens << f.LbQtdeRegistros->text();
        }
        return int(mrCancel);
    });
    EXPECT_EQ(titulo, QStringLiteral("Vemo® q5 - Pesquisa - Clientes"));
    ASSERT_EQ(achados.size(), 4);
    EXPECT_EQ(achados[0], (QStringList{"CLINICA SAO JOAO FILIAL", "Clínica São João"}));
    EXPECT_EQ(achados[1], (QStringList{"CLINICA SAO JOAO FILIAL", "Clínica São João"}));
    EXPECT_EQ(achados[2], QStringList{"Clínica São João"});
    EXPECT_TRUE(achados[3].isEmpty());
    EXPECT_EQ(contagens, (QStringList{"2 Registro(s)", "2 Registro(s)", "1 Registro(s)", "0 Registro(s)"}));
    EXPECT_TRUE(log.texts().isEmpty());
}

TEST_F(Pesquisa, ConfirmedRowStaysCurrentAndTheChosenRowsGoToCdsTmp)
{
    int resultado = abre(24, dm.CdsClientes, FiltroPesquisa{}, QStringLiteral("Nome"), 1, 1,
                         [&](TFrmPesquisa& f) {
                             pesquisa(f, tpIniciais, QStringLiteral("cliente"));
                             dm.CdsClientes->Last();
                             Guard([&] { f.BtnOkClick(); });
                             return f.result();
                         });
    EXPECT_EQ(resultado, mrOk);
    EXPECT_EQ(valor(dm.CdsClientes, "Nome"), QStringLiteral("Cliente Beta"));

    resultado = abre(24, dm.CdsClientes, FiltroPesquisa{}, QStringLiteral("Nome"), 1, 0,
                     [&](TFrmPesquisa& f) {
                         pesquisa(f, tpQualquerParte, QStringLiteral("a"));
                         seleciona(f, dm.CdsClientes, QStringLiteral("Outra Empresa"));
                         seleciona(f, dm.CdsClientes, QStringLiteral("CLINICA SAO JOAO FILIAL"));
                         Guard([&] { f.BtnOkClick(); });
                         return f.result();
                     });
    EXPECT_EQ(resultado, mrOk);
    EXPECT_EQ(nomes(dm.CdsTmp), (QStringList{"CLINICA SAO JOAO FILIAL", "Outra Empresa"}));
    EXPECT_EQ(dm.CdsTmp->FieldCount(), dm.CdsClientes->FieldCount()) << "every field of the searched dataset";

    // Nothing selected: the current row alone.
    resultado = abre(24, dm.CdsClientes, FiltroPesquisa{}, QStringLiteral("Nome"), 1, 0,
                     [&](TFrmPesquisa& f) {
                         pesquisa(f, tpExata, QStringLiteral("outra empresa"));
                         Guard([&] { f.BtnOkClick(); });
                         return f.result();
                     });
    EXPECT_EQ(nomes(dm.CdsTmp), QStringList{"Outra Empresa"});
}

TEST_F(Pesquisa, ConfirmWithoutRowsKeepsTheDialogOpen)
{
    abre(24, dm.CdsClientes, FiltroPesquisa{}, QStringLiteral("Nome"), 1, 1, [&](TFrmPesquisa& f) {
        Guard([&] { f.BtnOkClick(); });
        EXPECT_EQ(f.result(), 0) << "closed dataset";
        pesquisa(f, tpExata, QStringLiteral("ninguém"));
        Guard([&] { f.BtnOkClick(); });
        EXPECT_EQ(f.result(), 0) << "empty result";
        return int(mrCancel);
    });
}

TEST_F(Pesquisa, ReadOnlyDialogRefusesMaintenance)
{
    abre(24, dm.CdsClientes, FiltroPesquisa{}, QStringLiteral("Nome"), 0, 1, [&](TFrmPesquisa& f) {
        pesquisa(f, tpQualquerParte, QStringLiteral("a"));
        EXPECT_FALSE(f.BtnIncluir->isEnabled());
        EXPECT_FALSE(f.BtnEditar->isEnabled()) << "Edit follows Include whatever the rows";
        Guard([&] { f.BtnIncluirClick(f.BtnEditar); });
        return int(mrCancel);
    });
    EXPECT_EQ(titulo, QStringLiteral("Vemo® q5 - Pesquisa - Clientes (Somente Consulta)*"));
    EXPECT_EQ(log.texts(), QStringList{"Não é possível efetuar esta operação. Somente consulta."});
}

TEST_F(Pesquisa, EditFromTheResultGoesThroughTheDispatcher)
{
    FormsModulo forms({"TFrmCadClientes"});
    forms.observa = [&] { return valor(dm.CdsClientes, "Nome"); };
    abre(24, dm.CdsClientes, FiltroPesquisa{}, QStringLiteral("Nome"), 1, 1, [&](TFrmPesquisa& f) {
        pesquisa(f, tpIniciais, QStringLiteral("outra"));
        EXPECT_TRUE(f.BtnEditar->isEnabled());
        Guard([&] { f.BtnIncluirClick(f.BtnEditar); });
        log.answer(mbYes);
        Guard([&] { f.BtnIncluirClick(f.BtnExcluir); });
        return int(mrCancel);
    });
    ASSERT_EQ(forms.mostras.size(), 1);
    EXPECT_EQ(forms.mostras[0].observado, QStringLiteral("Outra Empresa"));
    EXPECT_EQ(log.texts(), (QStringList{"Deseja realmente excluir ( Deletar ) este registro ?",
                                        fMsgOperacaoNaoPermitida()}));
}

TEST_F(Pesquisa, ViewRightCheckedOnceAndRefusalRemembered)
{
    logado(60, 2);
    int tagPermitido = -2;
    abre(201, dm.CdsUsuarios, FiltroPesquisa{}, QStringLiteral("Nome"), 1, 1,
         [&](TFrmPesquisa& f) {
             EXPECT_EQ(Tag(f.BtnPesquisa), -1);
             pesquisa(f, tpQualquerParte, QStringLiteral("angela"));
             tagPermitido = Tag(f.BtnPesquisa);
             return int(mrCancel);
         });
    EXPECT_EQ(tagPermitido, 0);
    EXPECT_EQ(nomes(dm.CdsUsuarios), QStringList{"Ângela Souza"});

    // Companies (200) are not among the user's modules: refused, and the
    // second search does not ask again.
    abre(200, dm.CdsEmpresas, FiltroPesquisa{}, QStringLiteral("Nome"), 1, 1, [&](TFrmPesquisa& f) {
        pesquisa(f, tpQualquerParte, QStringLiteral("a"));
        EXPECT_EQ(Tag(f.BtnPesquisa), 1);
        pesquisa(f, tpQualquerParte, QStringLiteral("b"));
        return int(mrCancel);
    });
    // The refusal names the right missing (read here as the plain one).
    EXPECT_EQ(semNomes(log.texts()), (QStringList{fMsgSemPermissao(), fMsgSemPermissao()}));
    EXPECT_FALSE(dm.CdsEmpresas->Active());
}

TEST_F(Pesquisa, ModuleMissingFromTheRightsCacheIsRefused)
{
    // Companies (200) have no row in the supervisor's module cache; user 105
    // has no rights rows at all (an empty cache).
    for (const auto& [id, tipo] : {std::pair{1, 1}, std::pair{105, 2}}) {
        SCOPED_TRACE(id);
        logado(id, tipo);
        log.clear();
        int tag = -2;
        abre(200, dm.CdsEmpresas, FiltroPesquisa{}, QStringLiteral("Nome"), 1, 1,
             [&](TFrmPesquisa& f) {
                 pesquisa(f, tpQualquerParte, QStringLiteral("a"));
                 tag = Tag(f.BtnPesquisa);
                 return int(mrCancel);
             });
        EXPECT_EQ(tag, 1);
        EXPECT_EQ(semNomes(log.texts()), QStringList{fMsgSemPermissao()});
        EXPECT_FALSE(dm.CdsEmpresas->Active());
    }
}

TEST_F(Pesquisa, DatasetWithoutModuleTagIsSearchedWithoutRights)
{
    logado(60, 2);
    dm.CdsEmpresas->SetTag(0);
    abre(200, dm.CdsEmpresas, FiltroPesquisa{}, QStringLiteral("Nome"), 1, 1, [&](TFrmPesquisa& f) {
        EXPECT_EQ(Tag(f.BtnPesquisa), 0);
        pesquisa(f, tpQualquerParte, QStringLiteral("zzz"));
        return int(mrCancel);
    });
    EXPECT_TRUE(log.texts().isEmpty());
    dm.CdsEmpresas->SetTag(200);
}

// --- The main window's search of a people module -------------------------------------------------------------

TEST_F(ModulosServidor, MainWindowSearchesUsersByNameAndLogin)
{
    TFrmPrincipal frm;
    frm.LvConfiguracoes->setCurrentRow(1); // "Usuários"
    Guard([&] { frm.LvClick(frm.LvConfiguracoes); });
    ASSERT_EQ(mainWindowState().CpgModulos.Tag, 201);
    EXPECT_EQ(frm.CmbDisplayLabel->currentText(), QStringLiteral("Nome"));
    frm.EdTextoPesquisa->setText(QStringLiteral("angela"));
    Guard([&] { frm.BtnPesquisaClick(); });
    EXPECT_EQ(frm.LbQtdeRegistros->text(), QStringLiteral("1 Registro(s)"));
    EXPECT_EQ(valor(dm.CdsUsuarios, "Usuario_Login"), QStringLiteral("angela"));

    frm.CmbDisplayLabel->setCurrentIndex(frm.CmbDisplayLabel->findText(QStringLiteral("Login")));
    Guard([&] { frm.CmbDisplayLabelChange(); });
    frm.CmbTipoPesquisa->setCurrentIndex(tpIniciais);
    frm.EdTextoPesquisa->setText(QStringLiteral("REST"));
    Guard([&] { frm.BtnPesquisaClick(); });
    EXPECT_EQ(frm.LbQtdeRegistros->text(), QStringLiteral("1 Registro(s)"));
    EXPECT_EQ(valor(dm.CdsUsuarios, "Nome"), QStringLiteral("Usuário Restrito"));
    EXPECT_TRUE(log.texts().isEmpty());
}

} // namespace
