// A client's work sites, environments and positions through their record
// forms against a real server: the required fields by context, the duplicate
// checks (no case, no accents) in their scopes, the establishment list; and
// the server methods of the client's lists: the establishments with the head
// office, the contact usage check and the open S-1060 event check.

#include "../config/PercursoTestSupport.h"

#include "clients/Clientes.h"
#include "clients/UCadCli_Cobrancas.h"
#include "clients/UCadCli_Contratos.h"
#include "clients/UCadCli_Cargos.h"
#include "clients/UCadCli_InfoEP.h"
#include "clients/UCadCli_Lotacoes.h"
#include "clients/UCadCli_TreiCap.h"
#include "clients/UCadClientes.h"
#include "clients/UCadContatos.h"
#include "clients/UCliListas.h"
#include "clients/UCliServidor.h"
#include "core/UCamposModulos.h"
#include "core/UControlesCadastro.h"
#include "core/UFuncoes.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBIndexComboBox.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/TagHint.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include "riskmaps/MapasRiscos.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QWidget>

using namespace vemo;
using namespace vemo::test;

namespace {

// SetUp deletes what is stored under these ids and inserts the two clients again, so rows left by
// a stopped run do not clash with the next one. kContato is deleted there but not inserted: a test
// that needs this person inserts the row itself, with the flags it wants.
constexpr int kClienteA = 990101;
constexpr int kClienteB = 990102;
constexpr int kContato = 990103;
// The include went on to the new-map dialog (its title).
const QString kDialogoNovoMapa = QStringLiteral("[Vemo® q5 -  Incluindo Mapeamento de Riscos]");

// The helpers lotacao() and cargo() save a record through its real form and return the new id, or
// 0 when the form stayed open; the messages of that attempt are kept in ultimas. Tests then read
// the tables with valorSql and linhas, so a passing check means the server stored the value, not
// just that the form showed it. SetUp puts client A in CdsClientes as a bare row, enough for the
// forms; comListas replaces it with the full record when the lists are needed.
class Lotacoes : public CadastrosServidor {
protected:
    // "Incluir" of the map list: the messages shown, then the titles of the
    // windows opened (each cancelled), between brackets.
    QStringList fIncluiMapa(clients::TListasCliente& l)
    {
        // The log is not cleared here. Callers clear it just before, or earlier messages would
        // come first in the list that is compared. A refusal gives its text alone; an include that
        // goes through gives one bracketed title and no text.
        QStringList janelas;
        // The handler answers for a dialog while the click below is still running, so it must be
        // in place before the button is pressed. Returning mrCancel means that no map is created
        // by this helper.
        ModalScope modal([&](QDialog* d) {
            janelas << u'[' + d->windowTitle() + u']';
            return int(mrCancel);
        });
        l.Mapas.BtnIncluir->click();
        return log.texts() + janelas;
    }

    // Runs once for the suite, after the base class has done its own part. The rights rows are
    // inserted with ON CONFLICT DO NOTHING, so a database that already holds them neither fails
    // the insert nor has its stored rights changed.
    static void SetUpTestSuite()
    {
        CadastrosServidor::SetUpTestSuite();
        clients::registraForms();
        riskmaps::registraForms();
        // The search dialog reaches only the modules the user's rights list:
        // the CNAE, EPI and EPC catalogues.
        sql(QStringLiteral("INSERT INTO Usu_PerfMenus (ID_Usuario, ID_Menu, CA) VALUES (1, 1, 0) ON CONFLICT DO NOTHING"));
        // The first three values of a row are user, menu and module: modules 1, 7 and 8 under menu
        // 1, for user 1. A further module searched by a test needs its own row, as the risk map
        // test does for module 15.
        sql(QStringLiteral("INSERT INTO Usu_PerfModulos (ID_Usuario, ID_Menu, ID_Modulo, CA, Consultar, Alterar, Incluir,"
                           " Excluir) VALUES (1, 1, 1, 0, 0, 0, 0, 0), (1, 1, 7, 0, 0, 0, 0, 0), (1, 1, 8, 0, 0, 0, 0, 0)"
                           " ON CONFLICT DO NOTHING"));
    }

    // Deletes from the dependent tables towards the people: first what hangs on a client or on a
    // site, then the sites, then the client data, and the clients themselves last. A new test that
    // fills another table has to clear that table itself or add it here in the right place.
    void SetUp() override
    {
        CadastrosServidor::SetUp();
        // Becomes "(990101, 990102)" and is appended to the DELETE texts that end in IN, so both
        // clients are cleared by one statement per table.
        const QString ids = QStringLiteral("(%1, %2)").arg(kClienteA).arg(kClienteB);
        for (const char* t : {"Cli_Cargos", "Cli_InfoEP", "Cli_MapRiscos", "Cli_Funcionarios"})
            sql(QStringLiteral("DELETE FROM %1 WHERE ID_Cliente IN ").arg(QString::fromLatin1(t)) + ids);
        // These are the people the employees test inserts. Their link rows in Cli_Funcionarios
        // went with the loop above, which has to come first because those rows name the people.
        sql(QStringLiteral("DELETE FROM Pessoas WHERE ID_Pessoa BETWEEN 990111 AND 990113"));
        sql(QStringLiteral("DELETE FROM Cli_Lotacoes WHERE ID_Cliente IN ") + ids);
        sql(QStringLiteral("DELETE FROM Cli_AD WHERE ID_Cliente IN ") + ids);
        sql(QStringLiteral("DELETE FROM Pessoas WHERE ID_Pessoa IN (%1, %2, %3)").arg(kClienteA).arg(kClienteB).arg(kContato));
        cliente(kClienteA, QStringLiteral("Metalúrgica Alfa Ltda"), QStringLiteral("11222333000181"));
        cliente(kClienteB, QStringLiteral("Construtora Beta Ltda"), QStringLiteral("11444777000161"));
        // The client record is open on client A.
        formCliente.setObjectName(QStringLiteral("FrmCadClientes"));
        abreCliente(kClienteA);
    }

    // Stores a client as a person flagged Cliente = 1 plus its Cli_AD row. The eSocial column gets
    // 1, which is the "off" value: eSocial() below writes 0 to turn it on. A test therefore starts
    // with eSocial not in use for both clients unless it says otherwise.
    static void cliente(int id, const QString& nome, const QString& doc)
    {
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Nro_Docto, Cliente, Status) VALUES (%1, '%2', '%3', 1, 0)")
                .arg(id)
                .arg(nome, doc));
        sql(QStringLiteral("INSERT INTO Cli_AD (ID_Cliente, eSocial) VALUES (%1, 1)").arg(id));
    }

    // Makes the client current without opening its record: a packet with one row, the id and the
    // name read from the database, is loaded straight into CdsClientes. The client's settings are
    // closed and their tag set back to 0, so values held for the client that was open before are
    // not used for this one.
    void abreCliente(int id)
    {
        DataPacket p;
        p.fields = {FieldDef{"ID_Pessoa", FieldType::Integer}, FieldDef{"Nome", FieldType::String, 100}};
        p.rows = {{id, valorSql(QStringLiteral("SELECT Nome FROM Pessoas WHERE ID_Pessoa = %1").arg(id))}};
        dm.CdsClientes->SetData(p);
        dm.CdsCli_Cfg->SetTag(0);
        dm.CdsCli_Cfg->Close();
    }

    // eSocial for the installation (gerEveSocial) and for client A.
    void eSocial(bool instalacao, bool clienteA)
    {
        // Both switches are stored upside down: 0 is on and 1 is off. The installation's switch is
        // put only into the dataset in memory, the client's is written to Cli_AD. For example
        // eSocial(true, false) gives gerEveSocial 0 and Cli_AD.eSocial 1. The settings are then
        // closed, as they may already hold the old value.
        DataPacket p;
        p.fields = {FieldDef{"gerEveSocial", FieldType::SmallInt}};
        p.rows = {{instalacao ? 0 : 1}};
        dm.CdsCfgConn->SetData(p);
        sql(QStringLiteral("UPDATE Cli_AD SET eSocial = %1 WHERE ID_Cliente = %2").arg(clienteA ? 0 : 1).arg(kClienteA));
        dm.CdsCli_Cfg->SetTag(0);
        dm.CdsCli_Cfg->Close();
    }

    // Include of a site (1) or environment (2) through the dispatcher.
    void incluiLotacao(int tipo, const std::function<void(TFrmCadCli_Lotacoes&)>& fn)
    {
        // The kind reaches the form through the tag of the Tipo_Lotacao field, so it has to be set
        // before comForm opens module 15. The call to pCamposModulo comes first because the tag is
        // put on a field object of the dataset.
        pCamposModulo(dm.CdsCli_Lotacoes);
        dm.CdsCli_Lotacoes->FieldByName(QStringLiteral("Tipo_Lotacao"))->SetTag(tipo);
        comForm<TFrmCadCli_Lotacoes>(15, acIncluir, fn, log);
    }

    // A site or environment saved through the form; its id (0 when refused).
    int lotacao(int tipo, const QString& descricao, int localAmb, const QVariant& estab = {},
                const QVariantMap& outros = {}, const QString& docto = QStringLiteral("11222333000262"))
    {
        // Stays 0 unless the form closes on Confirmar, which is how callers tell a refusal from a
        // save. The database gives real ids above 0, so tests check with EXPECT_GT(id, 0).
        int id = 0;
        incluiLotacao(tipo, [&](TFrmCadCli_Lotacoes& f) {
            // A new record already stands on kind 1, so the form is told the kind only for 2 and
            // 3. It is done before the fields are filled, because the required fields and the
            // establishment list depend on the kind.
            if (localAmb != 1)
                f.pTipoEstabelecimento(localAmb);
            ClientDataSet* ds = f.Cadastro();
            ds->FieldByName(QStringLiteral("Descricao"))->SetAsString(descricao);
            // The test is for a null QVariant and not for zero, since 0 is a real establishment:
            // the head office. Passing 0 sets the field; leaving the argument out leaves the field
            // untouched, as a site needs.
            if (!estab.isNull())
                ds->FieldByName(QStringLiteral("ID_Estabelecimento"))->SetValue(estab);
            for (auto it = outros.begin(); it != outros.end(); ++it)
                ds->FieldByName(it.key())->SetValue(it.value());
            // The registration number lives in the detail dataset and is filled only for a site. A
            // test that wants to see the number refused passes an empty QString, which skips this
            // block and leaves the number blank.
            if (tipo == 1 && !docto.isEmpty()) {
                if (!f.CdsCli_LotaSub->IsEditing())
                    f.CdsCli_LotaSub->Edit();
                f.CdsCli_LotaSub->FieldByName(QStringLiteral("Nro_Docto"))->SetAsString(docto);
            }
            // Cleared right before the click, so that ultimas holds the messages of the
            // confirmation and nothing that was shown while the form was opened or filled.
            log.clear();
            f.BtnOk->click();
            ultimas = log.texts().join(u'|');
            // A refused record leaves the form on screen with its messages logged. The id is read
            // here, inside the callback, while the form and its dataset are still there.
            if (!f.isVisible())
                id = ds->FieldByName(QStringLiteral("ID_Lotacao"))->AsInteger();
        });
        return id;
    }

    // Works like lotacao(), for module 16: 0 means refused and the messages are in ultimas.
    // Without a code argument the Cod_Cargo field is not touched at all, which lets a test see
    // whether the form asks for it.
    int cargo(const QString& descricao, const QString& codigo = {})
    {
        int id = 0;
        comForm<TFrmCadCli_Cargos>(16, acIncluir, [&](TFrmCadCli_Cargos& f) {
            ClientDataSet* ds = f.Cadastro();
            ds->FieldByName(QStringLiteral("Descricao"))->SetAsString(descricao);
            if (!codigo.isEmpty())
                ds->FieldByName(QStringLiteral("Cod_Cargo"))->SetAsString(codigo);
            log.clear();
            f.BtnOk->click();
            ultimas = log.texts().join(u'|');
            if (!f.isVisible())
                id = ds->FieldByName(QStringLiteral("ID_Cargo"))->AsInteger();
        }, log);
        return id;
    }

    // The position's record opened by a button of the client's list, filled
    // with a description and confirmed.
    void salvaCargo(QPushButton* botao, const QString& descricao)
    {
        // Starts as mrNone so that the check after the click also fails when the button opens no
        // position form. Unlike cargo(), this goes through the client's list, so what the list
        // does once the form closes is exercised too. It does not write to ultimas.
        int resultado = mrNone;
        ModalScope modal([&](QDialog* d) {
            auto* f = dynamic_cast<TFrmCadCli_Cargos*>(d);
            if (!f)
                return int(mrCancel);
            // One body serves both buttons: after Editar the record is open but unchanged, and
            // Edit is what allows the description to be set.
            f->Cadastro()->Edit();
            f->Cadastro()->FieldByName(QStringLiteral("Descricao"))->SetAsString(descricao);
            log.clear();
            f->BtnOk->click();
            resultado = f->result();
            return resultado;
        });
        // The dialog opens, is filled and closes inside this click; when the call returns,
        // resultado is known and the list has already reacted.
        botao->click();
        EXPECT_EQ(resultado, int(mrOk)) << log.texts().join(u'|').toStdString();
    }

    // The client record open on client A, with its lists.
    void comListas(const std::function<void(TFrmCadClientes&, clients::TListasCliente&)>& fn)
    {
        // The plain widget gives up its name before the real client record is opened, so the name
        // FrmCadClientes is not held by it while that record is on screen. It is not given back:
        // after comListas a test works with the record as the lists left it.
        formCliente.setObjectName(QString());
        ClientDataSet* ds = dm.CdsClientes;
        ds->Close();
        // The record is read from the server with the condition "P.ID_Pessoa = 990101" in module
        // 24. The row that abreCliente loaded by hand has just two fields, too few for the whole
        // record.
        pSetDMModulo(24, QStringLiteral("P.ID_Pessoa = %1").arg(kClienteA), QString());
        ds->Open();
        // A fatal assertion leaves only this function, not the test that called it. If the client
        // is not found, fn does not run, the failure is recorded and the test goes on after the
        // call; the same holds for an ASSERT inside the lambdas passed here.
        ASSERT_EQ(ds->RecordCount(), 1);
        comForm<TFrmCadClientes>(24, acEditar, [&](TFrmCadClientes& f) {
            auto* listas = f.findChild<clients::TListasCliente*>();
            ASSERT_NE(listas, nullptr);
            fn(f, *listas);
        }, log);
    }

    // A list's page reached as a user reaches it: every tab that holds it
    // chosen, the outer one first.
    static void entraPagina(QWidget* pagina)
    {
        // Built while climbing from the page to the window, with prepend, so the outermost tab
        // ends up first. For the contacts it holds the record's tabs with "Geral", then the tabs
        // of "Geral" with the contacts' page. An outer tab has to be chosen first, or the inner
        // page would change while still hidden.
        QList<std::pair<QTabWidget*, QWidget*>> abas;
        for (QWidget* w = pagina; w; w = w->parentWidget()) {
            QWidget* pilha = w->parentWidget();
            // QTabWidget keeps its pages in an inner stacked widget, so the tab widget is the
            // page's grandparent and not its parent. The indexOf check then confirms that this
            // widget is really one of the tabs, and not something else inside the same parent.
            auto* t = pilha ? qobject_cast<QTabWidget*>(pilha->parentWidget()) : nullptr;
            if (t && t->indexOf(w) >= 0)
                abas.prepend({t, w});
        }
        ASSERT_FALSE(abas.isEmpty()) << "the list is on no tab";
        // Choosing the page that is already current sends no change signal in Qt, so entering the
        // same page twice does not load its list again.
        for (const auto& [t, w] : abas)
            t->setCurrentWidget(w);
    }

    // A list's page entered and searched "Em qualquer parte do texto".
    QStringList pesquisa(clients::TListasCliente& l, clients::ListaCliente& lista, const QString& texto)
    {
        // The page is entered first, so the search runs on a list that is on screen, as for a
        // user. The names come from the Descricao field, so this helper suits sites, environments
        // and positions; the employees' test calls pPesquisa itself and reads another field.
        entraPagina(lista.Pagina);
        lista.CmbTipoPesquisa->setCurrentIndex(1);
        lista.EdTexto->setText(texto);
        Guard([&] { l.pPesquisa(lista); });
        QStringList nomes;
        ClientDataSet* ds = lista.Ds->DataSet();
        // Walking the rows moves the current one, so the dataset ends on the last row. A test that
        // goes on to edit or delete a particular row must place the dataset again.
        for (ds->First(); !ds->Eof(); ds->Next())
            nomes << ds->FieldByName(QStringLiteral("Descricao"))->AsString();
        return nomes;
    }

    // The texts of a list's column in its rows.
    static QStringList valores(clients::ListaCliente& lista, const char* campo)
    {
        // Moves the current row to the end, just as pesquisa does. Read the current row before
        // calling this if it matters where the list stands.
        QStringList v;
        ClientDataSet* ds = lista.Ds->DataSet();
        for (ds->First(); !ds->Eof(); ds->Next())
            v << ds->FieldByName(QString::fromLatin1(campo))->AsString();
        return v;
    }

    // The titles of a list's grid columns.
    static QStringList titulos(clients::ListaCliente& lista)
    {
        // Taken from the grid's model, so these are the captions a user reads, in the order of the
        // model's columns, not the names of the fields.
        QStringList t;
        const QAbstractItemModel* m = lista.Grid->model();
        for (int i = 0; i < m->columnCount(); ++i)
            t << m->headerData(i, Qt::Horizontal).toString();
        return t;
    }

    // The messages of the last Confirmar.
    QString mensagens() const { return ultimas; }

    // Named FrmCadClientes in SetUp while no real client record exists. comListas empties the name
    // before it opens the real form.
    QWidget formCliente;
    // The messages of the last confirmation in lotacao() or cargo(), joined by '|'. The text is
    // replaced at each confirmation; if a form does not open at all, the text of the attempt
    // before is still here.
    QString ultimas;
};

// --- Positions ---------------------------------------------------------------------------------

TEST_F(Lotacoes, PositionDuplicatesCompareWithoutCaseOrAccentsWithinTheClient)
{
    // This position is the one the refusals below must point at: the description check answers
    // with its id, the code check with its description.
    const int operador = cargo(QStringLiteral("Operador de Máquinas"), QStringLiteral("OP-1"));
    ASSERT_GT(operador, 0) << mensagens().toStdString();
    EXPECT_EQ(valorSql(QStringLiteral("SELECT ID_Cliente FROM Cli_Cargos WHERE ID_Cargo = %1").arg(operador)).toInt(),
              kClienteA);

    // Without case and accents both texts are "operador de maquinas", so the save is refused
    // although no character sequence is the same.
    EXPECT_EQ(cargo(QStringLiteral("OPERADOR DE MAQUINAS")), 0);
    EXPECT_EQ(mensagens(), QStringLiteral("Descrição já está cadastrada para o ID %1").arg(operador));
    // The description is new here, so the refusal can come from the code alone: "op-1" matches the
    // stored "OP-1".
    EXPECT_EQ(cargo(QStringLiteral("Soldador"), QStringLiteral("op-1")), 0);
    EXPECT_EQ(mensagens(), QStringLiteral("Código já está cadastrado para o setor Operador de Máquinas"));

    // Another client may use both.
    abreCliente(kClienteB);
    EXPECT_GT(cargo(QStringLiteral("Operador de Maquinas"), QStringLiteral("OP-1")), 0) << mensagens().toStdString();
    // One position of client A and one of client B. The two refused attempts must have left no
    // row, or the count would be 3 or more.
    EXPECT_EQ(linhas(QStringLiteral("Cli_Cargos"), QStringLiteral("ID_Cliente IN (%1, %2)").arg(kClienteA).arg(kClienteB)),
              2);
}

// The new text equals the stored one once case is ignored, so a check that ran here would find the
// record itself. The form has to close without a duplicate message and the new spelling has to
// reach the table.
TEST_F(Lotacoes, RetypingAPositionsOwnNameInAnotherCaseRunsNoCheckAndSaves)
{
    const int id = cargo(QStringLiteral("Almoxarife"));
    ASSERT_GT(id, 0);
    // Opens the saved position by its id. A parameter counts from the next Open, so the dataset is
    // closed, its parameters are fetched, the id is set and then it is opened again; editing needs
    // that row as the current one.
    dm.CdsCli_Cargos->Close();
    dm.CdsCli_Cargos->FetchParams();
    dm.CdsCli_Cargos->params()[0].value = id;
    dm.CdsCli_Cargos->Open();
    comForm<TFrmCadCli_Cargos>(16, acEditar, [&](TFrmCadCli_Cargos& f) {
        f.Cadastro()->Edit();
        f.Cadastro()->FieldByName(QStringLiteral("Descricao"))->SetAsString(QStringLiteral("ALMOXARIFE"));
        log.clear();
        f.BtnOk->click();
        EXPECT_FALSE(f.isVisible()) << log.texts().join(u'|').toStdString();
    }, log);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Descricao FROM Cli_Cargos WHERE ID_Cargo = %1").arg(id)).toString(),
              QStringLiteral("ALMOXARIFE"));
}

TEST_F(Lotacoes, APositionsCodeIsRequiredOnlyForAClientThatUsesESocial)
{
    // Passes without a code because SetUp stores the client with eSocial off. From the next line
    // on the same form asks for the code.
    EXPECT_GT(cargo(QStringLiteral("Vigia")), 0) << mensagens().toStdString();
    eSocial(true, true);
    EXPECT_EQ(cargo(QStringLiteral("Porteiro")), 0);
    EXPECT_TRUE(mensagens().contains(QStringLiteral("- Código"))) << mensagens().toStdString();
    // The description "Porteiro" is free again, since the refused attempt above stored nothing;
    // the code is the one thing that changes between the two attempts.
    EXPECT_GT(cargo(QStringLiteral("Porteiro"), QStringLiteral("P1")), 0) << mensagens().toStdString();
}

// --- Sites and environments ----------------------------------------------------------------------

TEST_F(Lotacoes, ANewSiteNeedsItsRegistrationNumberAndIsSavedWithItsDetailAndMemo)
{
    // The last argument is an empty text, so lotacao() leaves the number blank. The refusal must
    // name the field in the list of required ones, with its dash.
    EXPECT_EQ(lotacao(1, QStringLiteral("Filial Campinas"), 1, {}, {}, QString()), 0);
    EXPECT_TRUE(mensagens().contains(QStringLiteral("- Número CNPJ"))) << mensagens().toStdString();

    const int id = lotacao(1, QStringLiteral("Filial Campinas"), 1);
    ASSERT_GT(id, 0) << mensagens().toStdString();
    const QString w = QStringLiteral(" WHERE ID_Lotacao = %1").arg(id);
    // The parts are client, kind, localAmb and status, so the expected text is "990101|1|1|0". The
    // test set none of the last two: they are what the form starts a new site with.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('|', ID_Cliente, Tipo_Lotacao, localAmb, Status) FROM Cli_Lotacoes") + w)
                  .toString(),
              QStringLiteral("%1|1|1|0").arg(kClienteA));
    // concat_ws leaves NULL values out, so five parts also show that none of the five columns is
    // NULL. Only the first was typed; the other four are the defaults of a new site's detail row.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('|', Nro_Docto, Tipo_Pessoa, Local_Fatura, ID_AnamExFisico,"
                                      " ID_AnamAudio) FROM Cli_LotaSub") + w)
                  .toString(),
              QStringLiteral("11222333000262|1|0|2|3"));
    EXPECT_EQ(linhas(QStringLiteral("Cli_LotaObs"), QStringLiteral("ID_Lotacao = %1").arg(id)), 0)
        << "a memo row only when one is typed";

    // An existing site opens with its registration kind fixed and saves
    // without the number being required again.
    dm.CdsCli_Lotacoes->Close();
    // The same way of opening by id as for a position: fetch the parameters, set the id, open. The
    // kind has to be tagged again on the opened dataset, because the form reads it from there and
    // not from the caller.
    dm.CdsCli_Lotacoes->FetchParams();
    dm.CdsCli_Lotacoes->params()[0].value = id;
    dm.CdsCli_Lotacoes->Open();
    dm.CdsCli_Lotacoes->FieldByName(QStringLiteral("Tipo_Lotacao"))->SetTag(1);
    comForm<TFrmCadCli_Lotacoes>(15, acEditar, [&](TFrmCadCli_Lotacoes& f) {
        EXPECT_FALSE(f.CmbTipo_Pessoa->isEnabled());
        EXPECT_FALSE(f.CdsCli_LotaSub->FieldByName(QStringLiteral("Nro_Docto"))->Required());
        f.Cadastro()->Edit();
        f.Cadastro()->FieldByName(QStringLiteral("codAmb"))->SetAsString(QStringLiteral("CPS"));
        // The municipality is found by its name and brings its state.
        {
            // The handler lives only inside this block, so it answers the municipality search and
            // nothing that opens later. It picks the row found by the text "Botucatu".
            ModalScope pesquisa([](QDialog* d) { return fEscolhePesquisa(d, QStringLiteral("Botucatu")); });
            // Sends the signal that a click on the label's link would send. The link's text plays
            // no part in the search, so a bare "#" is enough.
            Q_EMIT f.LbPesqMunicipio->linkActivated(QStringLiteral("#"));
        }
        EXPECT_EQ(f.LbNome_Municipio->text(), QStringLiteral("Botucatu"));
        // The state was not typed: it must arrive together with the chosen municipality.
        EXPECT_EQ(f.CdsCli_LotaSub->FieldByName(QStringLiteral("UF"))->AsString(), QStringLiteral("SP"));
        // No memo row exists yet, as the count of 0 above shows. The first text typed has to
        // create one, which the SELECT on Cli_LotaObs confirms after the save.
        f.CdsCli_LotaObs->Edit();
        f.CdsCli_LotaObs->FieldByName(QStringLiteral("Obs"))->SetAsString(QStringLiteral("Portaria 24 horas"));
        log.clear();
        f.BtnOk->click();
        EXPECT_FALSE(f.isVisible()) << log.texts().join(u'|').toStdString();
    }, log);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT codAmb FROM Cli_Lotacoes") + w).toString(), QStringLiteral("CPS"));
    // Joins through the stored code, so it proves that the code saved belongs to the municipality
    // chosen and that the state saved with it agrees.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT M.Nome || '/' || S.UF FROM Cli_LotaSub S JOIN Municipios M"
                                      " ON M.Cod_Municipio = S.Cod_Municipio WHERE S.ID_Lotacao = %1").arg(id))
                  .toString(),
              QStringLiteral("Botucatu/SP"));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Obs FROM Cli_LotaObs") + w).toString(), QStringLiteral("Portaria 24 horas"));
    // Opened and closed without a change: nothing is asked.
    comForm<TFrmCadCli_Lotacoes>(15, acEditar, [&](TFrmCadCli_Lotacoes& f) {
        log.clear();
        f.BtnCancelar->click();
        EXPECT_FALSE(f.isVisible());
        EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
    }, log);
}

TEST_F(Lotacoes, SiteDescriptionsAndCodesAreUniquePerEstablishmentKind)
{
    // A site's name and code are compared within the client and within the same localAmb. This one
    // takes "Unidade Norte" and "UN" for localAmb 1; the attempts that follow each share one of
    // the two with it.
    const int propria = lotacao(1, QStringLiteral("Unidade Norte"), 1, {}, {{"codAmb", "UN"}});
    ASSERT_GT(propria, 0) << mensagens().toStdString();
    EXPECT_EQ(lotacao(1, QStringLiteral("unidade norte"), 1), 0);
    EXPECT_EQ(mensagens(), QStringLiteral("Descrição já está cadastrada para o ID %1").arg(propria));
    // New description, same code in small letters. The message names the site that owns the code
    // instead of giving its id.
    EXPECT_EQ(lotacao(1, QStringLiteral("Unidade Sul"), 1, {}, {{"codAmb", "un"}}), 0);
    EXPECT_EQ(mensagens(), QStringLiteral("Código já está cadastrado Unidade Norte"));
    // The same name and code at another company's establishment.
    EXPECT_GT(lotacao(1, QStringLiteral("Unidade Norte"), 2, {}, {{"codAmb", "UN"}}), 0) << mensagens().toStdString();
}

// For an environment the scope is its establishment: 0 for the head office or the id of a site.
// The first one fills name, GHE and code at the head office; the later attempts repeat one value
// each, so the message tells which check answered.
TEST_F(Lotacoes, EnvironmentNamesGheAndCodesAreUniquePerEstablishment)
{
    // Gives the test a second establishment besides the head office. The last attempt uses its id
    // to show that the checks do not cross from one establishment to another.
    const int filial = lotacao(1, QStringLiteral("Filial"), 1);
    ASSERT_GT(filial, 0);
    const int caldeiraria =
        lotacao(2, QStringLiteral("Caldeiraria"), 1, 0, {{"codGHE", "G1"}, {"codAmb", "A1"}});
    ASSERT_GT(caldeiraria, 0) << mensagens().toStdString();
    // Whatever the kind, the same establishment refuses the name.
    EXPECT_EQ(lotacao(2, QStringLiteral("CALDEIRÂRIA"), 2, 0, {{"codLotacao", "L1"}}), 0);
    EXPECT_EQ(mensagens(), QStringLiteral("Descrição já está cadastrada neste estabelecimento com o ID %1").arg(caldeiraria));
    // "Pintura" is new, so the small "g1" against the stored "G1" is the sole reason for the
    // refusal.
    EXPECT_EQ(lotacao(2, QStringLiteral("Pintura"), 1, 0, {{"codGHE", "g1"}}), 0);
    EXPECT_EQ(mensagens(), QStringLiteral("Código GHE já está cadastrada neste estabelecimento com o ID %1").arg(caldeiraria));
    // The same arrangement for the environment's code, "a1" against "A1". This message gives the
    // name of the owner, where the two above give its id.
    EXPECT_EQ(lotacao(2, QStringLiteral("Pintura"), 1, 0, {{"codAmb", "a1"}}), 0);
    EXPECT_EQ(mensagens(), QStringLiteral("Código já está cadastrado para este estabelecimento. Caldeiraria"));
    // Another establishment accepts all three.
    EXPECT_GT(lotacao(2, QStringLiteral("Caldeiraria"), 1, filial, {{"codGHE", "G1"}, {"codAmb", "A1"}}), 0)
        << mensagens().toStdString();
}

TEST_F(Lotacoes, AnEnvironmentsRequiredFieldsFollowESocialAndTheEstablishmentKind)
{
    // The first three members are the set-up: eSocial of the installation, eSocial of the client
    // and the establishment kind. The other three say whether the field of that name must be
    // required as a result.
    struct Caso {
        bool instalacao;
        bool cliente;
        int localAmb;
        bool codAmb;
        bool S1060;
        bool codLotacao;
    };
    // codAmb and S1060 are required when both switches are on; with one of them off, as in the
    // second and third rows, they are not. codLotacao follows localAmb alone: required for 2, not
    // for 1 or 3.
    const Caso casos[] = {
        {true, true, 1, true, true, false},
        {true, false, 1, false, false, false},
        {false, true, 1, false, false, false},
        {false, false, 2, false, false, true},
        {false, false, 3, false, false, false},
    };
    // eSocial is set before the form is opened, since the form takes the required fields from the
    // settings as it opens. For kinds 2 and 3 the change is made in the open form, which must then
    // update the same fields.
    for (const Caso& c : casos) {
        eSocial(c.instalacao, c.cliente);
        incluiLotacao(2, [&](TFrmCadCli_Lotacoes& f) {
            if (c.localAmb != 1)
                f.pTipoEstabelecimento(c.localAmb);
            const ClientDataSet* ds = f.Cadastro();
            const auto obrig = [ds](const char* campo) { return ds->FieldByName(QString::fromLatin1(campo))->Required(); };
            EXPECT_EQ(obrig("codAmb"), c.codAmb) << c.instalacao << c.cliente << c.localAmb;
            EXPECT_EQ(obrig("S1060"), c.S1060) << c.instalacao << c.cliente << c.localAmb;
            EXPECT_EQ(obrig("codLotacao"), c.codLotacao) << c.localAmb;
            EXPECT_TRUE(obrig("ID_Estabelecimento"));
            // The label follows the kind as well: localAmb 1 points at an establishment of the
            // client, the other two at a company that takes its services.
            EXPECT_EQ(f.LbEstabelecimento->text(),
                      c.localAmb == 1 ? QStringLiteral("Estabelecimento") : QStringLiteral("Tomador de Serviços"));
        });
    }
    // A site needs none of them.
    incluiLotacao(1, [&](TFrmCadCli_Lotacoes& f) {
        for (const char* campo : {"codAmb", "S1060", "codLotacao", "ID_Estabelecimento"})
            EXPECT_FALSE(f.Cadastro()->FieldByName(QString::fromLatin1(campo))->Required()) << campo;
        EXPECT_FALSE(f.RgpS1060->isVisibleTo(&f));
    });
}

// The help of the tax allocation code says when it is required in the
// form's own words: the establishment's button it depends on, the allocation
// kinds by their numbers, no field's name or placeholder.
TEST_F(Lotacoes, TheTaxAllocationCodesHelpNamesTheEstablishmentButtonItDependsOn)
{
    // The expected caption is read from the button itself, so changing the button's text without
    // changing the help makes this test fail.
    incluiLotacao(2, [&](TFrmCadCli_Lotacoes& f) {
        const auto* ajuda = f.findChild<QLabel*>(QStringLiteral("LbAjudacodLotacao"));
        ASSERT_NE(ajuda, nullptr);
        const QString texto = ajuda->text();
        EXPECT_TRUE(texto.contains(QStringLiteral("\"%1\"").arg(f.RBtnlocalAmbTerceiro->text()))) << texto.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("03, 04, 05, 06, 07, 08 ou 09"))) << texto.toStdString();
        // Finds braces, square brackets or one of the two field names. A hit means that a
        // placeholder was left unfilled or that an internal name reached the user.
        static const QRegularExpression marcador(QStringLiteral("[{}\\[\\]]|localAmb|tpLotacao"));
        EXPECT_FALSE(texto.contains(marcador)) << texto.toStdString();
    });
}

TEST_F(Lotacoes, TheEstablishmentListOffersTheHeadOfficeAndTheSitesOfTheKind)
{
    // One site of each kind, 1 to 3, so that each of the three lists below has exactly one site to
    // offer and two to leave out.
    ASSERT_GT(lotacao(1, QStringLiteral("Zeta Própria"), 1), 0);
    ASSERT_GT(lotacao(1, QStringLiteral("Beta Terceiros"), 2), 0);
    ASSERT_GT(lotacao(1, QStringLiteral("Gama Serviços"), 3), 0);
    incluiLotacao(2, [&](TFrmCadCli_Lotacoes& f) {
        // Loads the list and returns it as "id:name" joined by '|'. The loop has no First, so it
        // counts on pCarregaEstabelecimentos leaving the dataset on its first row.
        const auto nomes = [&] {
            f.pCarregaEstabelecimentos();
            QStringList n;
            for (ClientDataSet* e = f.CdsEstabelecimento; !e->Eof(); e->Next())
                n << e->FieldByName(QStringLiteral("ID_Estabelecimento"))->AsString().replace(QRegularExpression("^[1-9].*"), "N")
                         + u':' + e->FieldByName(QStringLiteral("Nome_Estabelecimento"))->AsString();
            return n.join(u'|');
        };
        // The head office appears with the sites of localAmb 1 only; for kinds 2 and 3 the list
        // holds just the site of that kind.
        EXPECT_EQ(nomes(), QStringLiteral("0:Metalúrgica Alfa Ltda|N:Zeta Própria"));
        f.pTipoEstabelecimento(2);
        EXPECT_EQ(nomes(), QStringLiteral("N:Beta Terceiros"));
        f.pTipoEstabelecimento(3);
        EXPECT_EQ(nomes(), QStringLiteral("N:Gama Serviços"));
    });
}

// --- Protective equipment ----------------------------------------------------------------------

TEST_F(Lotacoes, ProtectionRowsEditTheirBatchDatesAndAnEpcShowsNoCertificate)
{
    // One row of each type: tpEP 1 with a certificate number and tpEP 2 without one. Status is not
    // given, so the 0 read back later is the column's default.
    sql(QStringLiteral("INSERT INTO Cli_InfoEP (ID_InfoEP, ID_Cliente, tpEP, ID_EP, Dsc_EP, Nro_CA, Dta_Emissao, Dta_Validade)"
                       " VALUES (990401, %1, 1, 1, 'Protetor auricular', '12345', '2026-01-10', '2027-01-10'),"
                       " (990402, %1, 2, 1, 'Exaustor', NULL, '2026-02-01', '2027-02-01')")
            .arg(kClienteA));
    // Shows the form on a dataset of its own, opened here with the client and the type as its two
    // parameters, and returns how the form was closed. The callback fn works on the form while it
    // is on screen.
    const auto mostra = [&](int tpEP, const std::function<void(TFrmCadCli_InfoEP&)>& fn) {
        ClientDataSet eps;
        eps.SetRemoteServer(dm.DMClientes);
        eps.SetProviderName(QStringLiteral("DspCli_InfoEP"));
        eps.FetchParams();
        eps.params()[0].value = kClienteA;
        eps.params()[1].value = tpEP;
        eps.Open();
        TFrmCadCli_InfoEP dlg;
        dlg.DsInfoEP->SetDataSet(&eps);
        ModalScope modal([&](QDialog*) {
            fn(dlg);
            // If fn did not close the form, it is cancelled here. The "yes" is queued before the
            // click because cancelling with changes pending asks a question, and the test would
            // have nobody to answer it.
            if (dlg.isVisible()) {
                log.answer(mbYes);
                dlg.Painel.BtnCancelar->click();
            }
            return dlg.result();
        });
        return ShowModal(&dlg);
    };
    // Reads the dates and the status from the table. A cleared date is NULL and concat_ws drops
    // it, so a row has three parts with both dates and two when one was cleared.
    const auto datas = [](int id) {
        return valorSql(QStringLiteral("SELECT concat_ws('|', Dta_Emissao, Dta_Validade, Status) FROM Cli_InfoEP"
                                       " WHERE ID_InfoEP = %1").arg(id)).toString();
    };
    // fn clears a date and leaves the form open, so mostra cancels it. The unchanged three-part
    // text below shows that the edit was dropped and not saved.
    mostra(1, [&](TFrmCadCli_InfoEP& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Vemo® q5 - Equipamentos de Proteção EPI"));
        EXPECT_TRUE(f.EdNro_CA->isVisibleTo(&f));
        EXPECT_EQ(f.EdNro_CA->text(), QStringLiteral("12345"));
        // Cancelling leaves the row as it was.
        f.InfoEP()->Edit();
        f.InfoEP()->FieldByName(QStringLiteral("Dta_Validade"))->Clear();
    });
    EXPECT_EQ(datas(990401), QStringLiteral("2026-01-10|2027-01-10|0"));
    // fn confirms by itself, so the form is already closed and mostra has nothing to cancel; its
    // result must be mrOk. The row then reads "2026-02-01|1": the validity date is gone and the
    // status is 1.
    EXPECT_EQ(mostra(2, [&](TFrmCadCli_InfoEP& f) {
                  EXPECT_EQ(f.windowTitle(), QStringLiteral("Vemo® q5 - Equipamentos de Proteção EPC"));
                  EXPECT_FALSE(f.EdNro_CA->isVisibleTo(&f));
                  EXPECT_EQ(f.EdDsc_EP->text(), QStringLiteral("Exaustor"));
                  f.InfoEP()->Edit();
                  f.InfoEP()->FieldByName(QStringLiteral("Dta_Validade"))->Clear();
                  f.InfoEP()->FieldByName(QStringLiteral("Status"))->SetAsInteger(1);
                  f.Painel.BtnOk->click();
              }),
              int(mrOk));
    EXPECT_EQ(datas(990402), QStringLiteral("2026-02-01|1"));
}

// --- Server methods of the client's lists ---------------------------------------------------------

TEST_F(Lotacoes, TheEstablishmentsStartWithTheHeadOffice)
{
    // One site, so the list must have two rows: the head office, with id 0 and the client's own
    // name and number, and then the site with the number from its detail row.
    const int site = lotacao(1, QStringLiteral("Depósito"), 1);
    ASSERT_GT(site, 0);
    ClientDataSet locais;
    locais.SetData(TDMClientesLotacoesClient(dm.SQLConn).fLocais(kClienteA).decode());
    ASSERT_EQ(locais.RecordCount(), 2);
    EXPECT_EQ(locais.FieldByName(QStringLiteral("ID_Local"))->AsInteger(), 0);
    EXPECT_EQ(locais.FieldByName(QStringLiteral("Nome_Local"))->AsString(), QStringLiteral("Metalúrgica Alfa Ltda"));
    EXPECT_EQ(locais.FieldByName(QStringLiteral("Nro_Docto"))->AsString(), QStringLiteral("11222333000181"));
    locais.Next();
    EXPECT_EQ(locais.FieldByName(QStringLiteral("ID_Local"))->AsInteger(), site);
    EXPECT_EQ(locais.FieldByName(QStringLiteral("Nro_Docto"))->AsString(), QStringLiteral("11222333000262"));
}

// Two columns of a map can name the contact. The loop fills one column per turn and deletes the
// map afterwards, so the second turn shows that the second column counts by itself.
TEST_F(Lotacoes, AContactFollowingARiskMapIsInUse)
{
    sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Contato, Status) VALUES (%1, 'Ana Contato', 1, 0)")
            .arg(kContato));
    TDMClientesLotacoesClient servidor(dm.SQLConn);
    EXPECT_EQ(servidor.fContatoEmUso(kContato), 0);
    for (const char* coluna : {"ID_AcompPPRA", "ID_AcompLTCAT"}) {
        sql(QStringLiteral("INSERT INTO Cli_MapRiscos (ID_MapRisco, ID_Cliente, %1) VALUES (990201, %2, %3)")
                .arg(QString::fromLatin1(coluna))
                .arg(kClienteA)
                .arg(kContato));
        EXPECT_EQ(servidor.fContatoEmUso(kContato), 1) << coluna;
        sql(QStringLiteral("DELETE FROM Cli_MapRiscos WHERE ID_MapRisco = 990201"));
    }
}

TEST_F(Lotacoes, AnOpenS1060EventIsFoundByTheFilterOfTheCaller)
{
    sql(QStringLiteral("DELETE FROM eSocial_Eventos WHERE ID_Cliente = %1").arg(kClienteA));
    TDMClientesLotacoesClient servidor(dm.SQLConn);
    // Deletes the client's events before inserting, so there is exactly one event when the checks
    // run and the id returned can be no other.
    const auto evento = [&](int id, int local, int situacao, int status) {
        sql(QStringLiteral("DELETE FROM eSocial_Eventos WHERE ID_Cliente = %1").arg(kClienteA));
        sql(QStringLiteral("INSERT INTO eSocial_Eventos (ID_EveSocial, codEvento, ID_Cliente, ID_Local, tpOperacao,"
                           " Situacao, Status) VALUES (%1, 1060, %2, %3, 1, %4, %5)")
                .arg(id)
                .arg(kClienteA)
                .arg(local)
                .arg(situacao)
                .arg(status));
    };
    struct Caso {
        int situacao;
        int status;
        bool inclusao;  // filter 1: an addendum
        bool reabertura; // filter 2: reopening a concluded map
    };
    // Situacao 1 with status 0 to 3 counts as open for filter 1, and with status 2 or 3 also for
    // filter 2. Status 4 and 6 count for neither, and nor does situacao 0, even with status 2.
    const Caso casos[] = {
        {1, 0, true, false}, {1, 1, true, false}, {1, 2, true, true},   {1, 3, true, true},
        {1, 4, false, false}, {1, 6, false, false}, {0, 2, false, false},
    };
    for (const Caso& c : casos) {
        evento(990301, 0, c.situacao, c.status);
        // The server returns the id of the event found, or 0, so "greater than 0" turns the answer
        // into the yes or no of the table.
        EXPECT_EQ(servidor.fEvS1060Aberto(kClienteA, 0, 1) > 0, c.inclusao) << c.situacao << "/" << c.status;
        EXPECT_EQ(servidor.fEvS1060Aberto(kClienteA, 0, 2) > 0, c.reabertura) << c.situacao << "/" << c.status;
        // Filter 0 looks at neither situation nor status: the event is found in all seven cases.
        // The next check changes the establishment from 0 to 7 and must find nothing.
        EXPECT_EQ(servidor.fEvS1060Aberto(kClienteA, 0, 0), 990301);
        EXPECT_EQ(servidor.fEvS1060Aberto(kClienteA, 7, 0), 0) << "another establishment";
    }
    // SetUp here does not clear the events table, so the test removes its last event itself.
    sql(QStringLiteral("DELETE FROM eSocial_Eventos WHERE ID_Cliente = %1").arg(kClienteA));
}

// --- The client record's lists -----------------------------------------------------------------

TEST_F(Lotacoes, TheListsSitOnTheirPagesInTheRecordsTabOrder)
{
    // Atendimento 0 is a client with a contract. With it and one stored contract the financial
    // page has a row to show and its edit button is enabled.
    sql(QStringLiteral("UPDATE Cli_AD SET Atendimento = 0 WHERE ID_Cliente = %1").arg(kClienteA));
    sql(QStringLiteral("INSERT INTO Cli_Contratos (ID_Cliente, ID_Contrato, ID_Local) VALUES (%1, 990801, 0)")
            .arg(kClienteA));
    // Removes the contract however the test ends, also after a fatal assertion. Another test
    // expects client A to have no contract rows at all, and SetUp does not clear this table.
    const auto fim = qScopeGuard(
        [] { sql(QStringLiteral("DELETE FROM Cli_Contratos WHERE ID_Cliente = %1").arg(kClienteA)); });
    const auto abas = [](QTabWidget* paginas) {
        QStringList t;
        for (int i = 0; i < paginas->count(); ++i)
            t << paginas->tabText(i);
        return t;
    };
    comListas([&](TFrmCadClientes& f, clients::TListasCliente& l) {
        // The whole list is compared, so a page that is added, renamed or moved breaks this check
        // on purpose: the screenshots of a later test are named by the same order.
        EXPECT_EQ(abas(f.PgcCliente),
                  (QStringList{QStringLiteral("Geral"), QStringLiteral("Comercial"), QStringLiteral("Financeiro"),
                               QStringLiteral("Operacional"), QStringLiteral("Postos de Trabalho"),
                               QStringLiteral("Ambientes de Trabalho"), QStringLiteral("Cargos"),
                               QStringLiteral("Equipamentos Proteção"), QStringLiteral("Mapeamentos de Riscos"),
                               QStringLiteral("Funcionários"), QStringLiteral("Treinamentos"), QStringLiteral("eSocial")}));
        EXPECT_EQ(abas(f.PgcGeral), (QStringList{QStringLiteral("Observação Geral"), QStringLiteral("CNAE Secundários"),
                                                    QStringLiteral("Contatos"), QStringLiteral("Complementos")}));
        // The contracts and their "Cobranças Realizadas" on "Financeiro",
        // loaded when the page is entered.
        EXPECT_TRUE(f.TbsFinanceiro->isAncestorOf(l.Contratos.Grid));
        EXPECT_TRUE(f.TbsFinanceiro->isAncestorOf(l.BtnCobrancas));
        // Opening the client must not read the contracts yet. The list becomes active when its
        // page is chosen, and the two checks around the page change fix that order.
        EXPECT_FALSE(l.CdsCli_Contratos->Active());
        f.PgcCliente->setCurrentWidget(f.TbsFinanceiro);
        ASSERT_TRUE(l.CdsCli_Contratos->Active());
        EXPECT_EQ(l.CdsCli_Contratos->RecordCount(), 1);
        EXPECT_TRUE(l.Contratos.BtnEditar->isEnabled());
        EXPECT_TRUE(l.Contratos.Grid->isVisible());
        EXPECT_TRUE(l.BtnCobrancas->isVisible());
        captura(&f, "23", "02-financeiro");
        // An inner tab of "Geral" loads its list when chosen.
        f.PgcCliente->setCurrentWidget(f.TbsGeral);
        EXPECT_FALSE(l.CdsPess_Contatos->Active());
        f.PgcGeral->setCurrentWidget(l.Contatos.Pagina);
        EXPECT_TRUE(l.CdsPess_Contatos->Active());
        EXPECT_EQ(titulos(l.Contatos).value(0), QStringLiteral("Nome"));
        // Goes through the inner tabs one by one for the pictures. This also enters the CNAE page,
        // which is why that list is expected to be active after the loop.
        for (int i = 0; i < f.PgcGeral->count(); ++i) {
            f.PgcGeral->setCurrentIndex(i);
            captura(&f, "23", qPrintable(QStringLiteral("01-geral-%1").arg(i + 1)));
        }
        EXPECT_TRUE(l.CdsPess_CNAE->Active());
    });
}

TEST_F(Lotacoes, SitesEnvironmentsAndPositionsIncludedFromTheClientRecordShowInItsLists)
{
    // Sites and environments share one dataset, dm.CdsCli_Lotacoes, told apart by the kind.
    // Entering or searching one list replaces the rows and the visible columns of the other, so
    // the order of the steps in this test matters.
    comListas([&](TFrmCadClientes&, clients::TListasCliente& l) {
        // A site through the list's Incluir (the dispatcher opens its form).
        entraPagina(l.Postos.Pagina);
        {
            ModalScope modal([&](QDialog* d) {
                auto* f = dynamic_cast<TFrmCadCli_Lotacoes*>(d);
                if (!f)
                    return int(mrCancel);
                // The list's page decides the kind: the sites' Incluir must open the form with 1,
                // the environments' with 2, without the test setting a tag.
                EXPECT_EQ(f->TipoLotacao(), 1);
                f->Cadastro()->FieldByName(QStringLiteral("Descricao"))->SetAsString(QStringLiteral("Matriz Operacional"));
                f->CdsCli_LotaSub->Edit();
                f->CdsCli_LotaSub->FieldByName(QStringLiteral("Nro_Docto"))->SetAsString(QStringLiteral("11222333000181"));
                f->BtnOk->click();
                return f->result();
            });
            l.Postos.BtnIncluir->click();
        }
        // The new site's row shows the registration date and time the
        // database gave it, with nothing left to apply.
        {
            ClientDataSet* sites = dm.CdsCli_Lotacoes;
            // The id comes from the current row, so these checks also need the dataset to stand on
            // the new site after the form closes.
            const QString onde = QStringLiteral(" FROM Cli_Lotacoes WHERE ID_Lotacao = %1")
                                     .arg(sites->FieldByName(QStringLiteral("ID_Lotacao"))->AsInteger());
            EXPECT_EQ(texto(sites, "Descricao"), QStringLiteral("Matriz Operacional"));
            EXPECT_FALSE(sites->FieldByName(QStringLiteral("Dta_Cad"))->IsNull());
            EXPECT_EQ(sites->FieldByName(QStringLiteral("Dta_Cad"))->Value().toDate(),
                      valorSql(QStringLiteral("SELECT Dta_Cad") + onde).toDate());
            EXPECT_EQ(sites->FieldByName(QStringLiteral("Hora_Cad"))->Value().toTime(),
                      valorSql(QStringLiteral("SELECT Hora_Cad") + onde).toTime());
            // The date and time came from the database after the save. Had they been written as
            // ordinary edits, they would count as changes and be sent again with the next update.
            EXPECT_EQ(sites->ChangeCount(), 0);
        }
        {
            ModalScope modal([&](QDialog* d) {
                auto* f = dynamic_cast<TFrmCadCli_Lotacoes*>(d);
                if (!f)
                    return int(mrCancel);
                EXPECT_EQ(f->TipoLotacao(), 2);
                f->Cadastro()->FieldByName(QStringLiteral("Descricao"))->SetAsString(QStringLiteral("Solda"));
                // 0 chooses the head office. No code is filled, since eSocial is off and localAmb
                // is 1, so description and establishment are enough.
                f->Cadastro()->FieldByName(QStringLiteral("ID_Estabelecimento"))->SetAsInteger(0);
                f->BtnOk->click();
                return f->result();
            });
            entraPagina(l.Ambientes.Pagina);
            l.Ambientes.BtnIncluir->click();
        }
        EXPECT_EQ(pesquisa(l, l.Postos, QStringLiteral("matriz")), QStringList{QStringLiteral("Matriz Operacional")});
        EXPECT_EQ(l.Postos.LbQtde->text(), QStringLiteral("1 Registro(s)"));
        EXPECT_TRUE(l.Postos.BtnEditar->isEnabled());
        // "a" also occurs in "Matriz Operacional", so getting back "Solda" alone shows that the
        // search keeps to environments.
        EXPECT_EQ(pesquisa(l, l.Ambientes, QStringLiteral("a")), QStringList{QStringLiteral("Solda")});
        EXPECT_EQ(pesquisa(l, l.Postos, QStringLiteral("solda")), QStringList{}) << "environments are not sites";
        // An environment's list shows its establishment, a site's list its audit date.
        EXPECT_FALSE(dm.CdsCli_Lotacoes->FieldByName(QStringLiteral("Nome_Estabelecimento"))->Visible());
        // The search before this one was of the sites, which hid the establishment column.
        // Searching the environments again must show it and fill it with the head office's name.
        pesquisa(l, l.Ambientes, QStringLiteral("solda"));
        EXPECT_EQ(texto(dm.CdsCli_Lotacoes, "Nome_Estabelecimento"), QStringLiteral("Metalúrgica Alfa Ltda"));
        EXPECT_TRUE(dm.CdsCli_Lotacoes->FieldByName(QStringLiteral("Nome_Estabelecimento"))->Visible());

        // Deleting asks, then the dispatcher refuses.
        log.clear();
        // Answers the question in advance. Two messages are expected: the question itself and the
        // refusal that follows the yes.
        log.answer(mbYes);
        l.Ambientes.BtnExcluir->click();
        EXPECT_EQ(log.texts().value(0), QStringLiteral("Deseja realmente excluir ( Deletar ) este registro ?"));
        EXPECT_EQ(log.texts().size(), 2) << log.texts().join(u'|').toStdString();
    });
    // Inserted directly, between two openings of the record: one active and one inactive position
    // of client A, and one of client B that the search must leave out although its name matches.
    sql(QStringLiteral("INSERT INTO Cli_Cargos (ID_Cargo, ID_Cliente, Descricao, Status) VALUES"
                       " (990501, %1, 'Caldeireiro', 0), (990502, %1, 'Caldeireiro Chefe', 1),"
                       " (990503, %2, 'Caldeireiro Auxiliar', 0)").arg(kClienteA).arg(kClienteB));
    comListas([&](TFrmCadClientes&, clients::TListasCliente& l) {
        EXPECT_EQ(pesquisa(l, l.Cargos, QStringLiteral("caldeireiro")),
                  (QStringList{QStringLiteral("Caldeireiro"), QStringLiteral("Caldeireiro Chefe")}));
        // An inactive position in medium grey.
        EXPECT_FALSE(l.Cargos.Grid->model()->index(0, 0).data(Qt::ForegroundRole).isValid());
        EXPECT_EQ(l.Cargos.Grid->model()->index(1, 0).data(Qt::ForegroundRole).value<QColor>(), clMedGray());
    });
}

TEST_F(Lotacoes, APositionIncludedFromTheClientRecordIsListedAndTheRowEditedAfterwards)
{
    comListas([&](TFrmCadClientes&, clients::TListasCliente& l) {
        entraPagina(l.Cargos.Pagina);
        const auto salva = [&](QPushButton* botao, const QString& descricao) { salvaCargo(botao, descricao); };
        // After the include the list must show one record and stand on it, because the edit that
        // follows works on the current row.
        salva(l.Cargos.BtnIncluir, QStringLiteral("Soldador"));
        EXPECT_EQ(l.Cargos.LbQtde->text(), QStringLiteral("1 Registro(s)"));
        EXPECT_EQ(texto(dm.CdsCli_Cargos, "Descricao"), QStringLiteral("Soldador"));
        ASSERT_TRUE(l.Cargos.BtnEditar->isEnabled());
        salva(l.Cargos.BtnEditar, QStringLiteral("Soldador Líder"));
        // Still one record: editing must not add a second line to the list. The query after the
        // block confirms the same in the table, where a second row would show as another name
        // after a '|'.
        EXPECT_EQ(l.Cargos.LbQtde->text(), QStringLiteral("1 Registro(s)"));
    });
    EXPECT_EQ(valorSql(QStringLiteral("SELECT string_agg(Descricao, '|') FROM Cli_Cargos WHERE ID_Cliente = %1"
                                      " AND Descricao LIKE 'Soldador%'")
                           .arg(kClienteA))
                  .toString(),
              QStringLiteral("Soldador Líder"));
}

// After a search, a position included from the list joins the rows the list
// showed; one the search finds comes back with the search's rows.
TEST_F(Lotacoes, APositionIncludedAfterASearchJoinsTheRowsTheListShowed)
{
    // Two positions that the text "pintor" finds. The test includes first a position that the text
    // does not find and then one that it does, and the list behaves differently in the two cases.
    sql(QStringLiteral("INSERT INTO Cli_Cargos (ID_Cargo, ID_Cliente, Descricao, Status) VALUES"
                       " (990511, %1, 'Pintor', 0), (990512, %1, 'Pintor Industrial', 0)")
            .arg(kClienteA));
    comListas([&](TFrmCadClientes&, clients::TListasCliente& l) {
        ASSERT_EQ(pesquisa(l, l.Cargos, QStringLiteral("pintor")),
                  (QStringList{QStringLiteral("Pintor"), QStringLiteral("Pintor Industrial")}));
        // "Lixador" does not contain "pintor", so searching again would hide what was just saved.
        // It is added after the rows already shown, giving 3, and the search text stays in its
        // box.
        salvaCargo(l.Cargos.BtnIncluir, QStringLiteral("Lixador"));
        ClientDataSet* cargos = dm.CdsCli_Cargos;
        EXPECT_EQ(texto(cargos, "Descricao"), QStringLiteral("Lixador")) << "the list stands on the new row";
        EXPECT_EQ(valores(l.Cargos, "Descricao"),
                  (QStringList{QStringLiteral("Pintor"), QStringLiteral("Pintor Industrial"), QStringLiteral("Lixador")}));
        EXPECT_EQ(l.Cargos.LbQtde->text(), QStringLiteral("3 Registro(s)"));
        EXPECT_EQ(l.Cargos.EdTexto->text(), QStringLiteral("pintor"));
        EXPECT_EQ(cargos->ChangeCount(), 0);

        // This one matches the text, so the rows are those of the search again: the two first ones
        // and the new one. "Lixador" drops out, and the list has 3 rows as before.
        salvaCargo(l.Cargos.BtnIncluir, QStringLiteral("Pintor Letrista"));
        EXPECT_EQ(texto(cargos, "Descricao"), QStringLiteral("Pintor Letrista"));
        // Sorted because the place of the new row is not part of this check. The local name hides
        // the helper linhas() until the end of the lambda.
        QStringList linhas = valores(l.Cargos, "Descricao");
        linhas.sort();
        EXPECT_EQ(linhas, (QStringList{QStringLiteral("Pintor"), QStringLiteral("Pintor Industrial"),
                                       QStringLiteral("Pintor Letrista")}));
        // The rows are the server's: editing one after the include saves it.
        ASSERT_TRUE(cargos->Locate(QStringLiteral("ID_Cargo"), 990512));
        salvaCargo(l.Cargos.BtnEditar, QStringLiteral("Pintor Industrial II"));
    });
    // Includes "Lixador", which the list no longer showed, to prove it is still stored. The edited
    // position appears once, with its new name.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT string_agg(Descricao, '|' ORDER BY Descricao) FROM Cli_Cargos"
                                      " WHERE ID_Cliente = %1 AND (ID_Cargo IN (990511, 990512)"
                                      " OR Descricao IN ('Lixador', 'Pintor Letrista'))")
                           .arg(kClienteA))
                  .toString(),
              QStringLiteral("Lixador|Pintor|Pintor Industrial II|Pintor Letrista"));
}

// The long names and filled codes are there to press on the column widths. One environment belongs
// to site 990751 and the other to the head office, so the establishment column has a long and a
// short text to show.
TEST_F(Lotacoes, TheEnvironmentsListFitsTheClientRecordWithoutScrollingSideways)
{
    sql(QStringLiteral("INSERT INTO Cli_Lotacoes (ID_Lotacao, ID_Cliente, Tipo_Lotacao, localAmb, Descricao, codAmb,"
                       " codGHE, codLotacao, ID_Estabelecimento, Status) VALUES"
                       " (990751, %1, 1, 1, 'Unidade Industrial de Estamparia e Tratamento Térmico', 'UN-01', NULL,"
                       " NULL, NULL, 0),"
                       " (990752, %1, 2, 1, 'Cabine de Pintura Eletrostática e Secagem de Peças', 'AMB-0001', 'GHE-12',"
                       " 'LT-0003', 990751, 0),"
                       " (990753, %1, 2, 1, 'Almoxarifado Central', 'AMB-0002', 'GHE-13', NULL, 0, 0)")
            .arg(kClienteA));
    comListas([&](TFrmCadClientes& f, clients::TListasCliente& l) {
        // The record at its size, within a 1366 x 768 screen.
        EXPECT_LE(f.width(), 1366);
        // The pages are visited one after the other, and the search loads their rows before
        // anything is measured; an empty list would say nothing about real widths.
        for (clients::ListaCliente* lista : {&l.Ambientes, &l.Postos}) {
            EXPECT_FALSE(pesquisa(l, *lista, QStringLiteral("a")).isEmpty());
            // The new page is laid out only when the layout is activated and the waiting events
            // have run. Measured earlier, the grid would still have its former width.
            if (f.layout())
                f.layout()->activate();
            QCoreApplication::processEvents();
            captura(&f, "23", lista == &l.Ambientes ? "03-ambientes-de-trabalho" : "04-postos-de-trabalho");
            DBGrid* grade = lista->Grid;
            QStringList colunas;
            for (int c = 0; c < grade->model()->columnCount(); ++c)
                colunas << grade->ColumnField(c)->FieldName();
            SCOPED_TRACE(colunas.join(u',').toStdString());
            EXPECT_TRUE(colunas.contains(QStringLiteral("Descricao")));
            // The header's length is the sum of its column widths. As long as it is no greater
            // than the visible width of the grid, no sideways scrolling is needed.
            EXPECT_LE(grade->horizontalHeader()->length(), grade->viewport()->width());
        }
        EXPECT_GE(l.Ambientes.Grid->ColumnOf(QStringLiteral("Nome_Estabelecimento")), 0);
    });
}

TEST_F(Lotacoes, EveryPageOfTheRecordFitsA1366x768ScreenWithEveryTabCaptionShown)
{
    const QSize tela(kLarguraTela, kAlturaSobBarra);
    // One picture name for each page, in tab order. The loop uses the same index for both, and the
    // ASSERT on the count keeps it from reading past the end of this array when a page is added.
    const char* const imagens[] = {"01-geral",     "02-comercial", "03-financeiro", "04-operacional",
                                   "05-postos",    "06-ambientes", "07-cargos",     "08-equipamentos",
                                   "09-mapas",     "10-funcionarios", "11-treinamentos", "12-esocial"};
    comListas([&](TFrmCadClientes& f, clients::TListasCliente&) {
        QTabWidget* paginas = f.PgcCliente;
        QTabBar* barra = paginas->tabBar();
        ASSERT_EQ(paginas->count(), int(std::size(imagens)));
        for (int i = 0; i < paginas->count(); ++i) {
            ASSERT_TRUE(paginas->isTabVisible(i)) << paginas->tabText(i).toStdString();
            paginas->setCurrentIndex(i);
            // Layout requests are sent first, because a page just chosen has its new sizes only
            // after them; the other waiting events follow. The sizes read below would otherwise
            // belong to the page before.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
            SCOPED_TRACE(paginas->tabText(i).toStdString());
            // The smallest size the window accepts is checked besides its present size: a page
            // that needs more room than the screen would force the window to grow.
            const QSize minimo = f.minimumSizeHint();
            EXPECT_LE(minimo.width(), tela.width());
            EXPECT_LE(minimo.height(), tela.height());
            EXPECT_LE(f.width(), tela.width());
            EXPECT_LE(f.height(), tela.height());
            // Every caption whole inside the bar: no scroll arrows, no text cut short.
            for (int t = 0; t < barra->count(); ++t)
                EXPECT_TRUE(barra->rect().contains(barra->tabRect(t)))
                    << barra->tabText(t).toStdString() << " at " << barra->tabRect(t).x() << "+"
                    << barra->tabRect(t).width() << " in " << barra->width();
            // Qt's tab bar has tool buttons as its scroll arrows and shows them when the tabs do
            // not fit, so one that is visible means that captions are out of reach.
            for (const QToolButton* seta : barra->findChildren<QToolButton*>())
                EXPECT_FALSE(seta->isVisible());
            // A tab narrower than its text, or just as wide, would have the caption cut. The text
            // is measured with the font of the bar itself.
            for (int t = 0; t < barra->count(); ++t)
                EXPECT_GT(barra->tabRect(t).width(), barra->fontMetrics().horizontalAdvance(barra->tabText(t)))
                    << barra->tabText(t).toStdString();
            captura(&f, "22-cliente", imagens[i]);
        }
    });
}

TEST_F(Lotacoes, CatalogueIncludesSkipWhatTheClientListsExceptAnEpcOfAnotherBatch)
{
    // The catalogue rows belong to no client, so SetUp does not remove them. They are deleted
    // here, in case an earlier run stopped halfway, and again at the end.
    sql(QStringLiteral("DELETE FROM EPI WHERE ID_EPI IN (990601, 990602)"));
    sql(QStringLiteral("DELETE FROM EPC WHERE ID_EPC IN (9901, 9902)"));
    sql(QStringLiteral("DELETE FROM Pess_CNAE WHERE ID_Pessoa = %1").arg(kClienteA));
    sql(QStringLiteral("INSERT INTO EPI (ID_EPI, Nro_CA, Descricao_Abrev) VALUES (990601, 'T99001', 'Luva Teste'),"
                       " (990602, 'T99002', 'Bota Teste')"));
    sql(QStringLiteral("INSERT INTO EPC (ID_EPC, Descricao_Abrev) VALUES (9901, 'Exaustor Teste'), (9902, 'Cortina Teste')"));
    // What the client has before the includes: one of the two EPIs, and both EPCs, the first with
    // a validity date and the second without. That date decides whether an EPC may be listed once
    // more.
    sql(QStringLiteral("INSERT INTO Cli_InfoEP (ID_InfoEP, ID_Cliente, tpEP, ID_EP, Dsc_EP, Nro_CA, Dta_Validade) VALUES"
                       " (990611, %1, 1, 990601, 'Luva Teste', 'T99001', '2027-01-01'),"
                       " (990612, %1, 2, 9901, 'Exaustor Teste', NULL, '2027-01-01'),"
                       " (990613, %1, 2, 9902, 'Cortina Teste', NULL, NULL)").arg(kClienteA));
    const QString cnae = QStringLiteral("0111");
    // Counts the catalogue entries with this text. At least two are needed: one is given to the
    // client beforehand and must be skipped, and at least one must be left to be added.
    const int cnaes = linhas(QStringLiteral("CNAE"), QStringLiteral("Cod_CNAE LIKE '%1%'").arg(cnae));
    ASSERT_GT(cnaes, 1);
    sql(QStringLiteral("INSERT INTO Pess_CNAE (ID_Pessoa, ID_CNAE, Cod_CNAE) SELECT %1, ID_CNAE, Cod_CNAE FROM CNAE"
                       " WHERE Cod_CNAE LIKE '%2%' ORDER BY Cod_CNAE LIMIT 1").arg(kClienteA).arg(cnae));
    // The search dialog: every row the text finds chosen.
    const auto escolhe = [&](QPushButton* incluir, const QString& texto, int tipo) {
        bool visto = false;
        ModalScope modal([&](QDialog* d) {
            auto* p = dynamic_cast<TFrmPesquisa*>(d);
            if (!p)
                return int(mrCancel);
            visto = true;
            p->CmbTipoPesquisa->setCurrentIndex(tipo);
            p->EdTextoPesquisa->setText(texto);
            p->BtnPesquisa->click();
            p->DBGridPesquisa->SelectAll();
            p->BtnOk->click();
            return p->result();
        });
        incluir->click();
        EXPECT_TRUE(visto);
    };
    comListas([&](TFrmCadClientes&, clients::TListasCliente& l) {
        entraPagina(l.EP.Pagina);
        EXPECT_EQ(l.CdsCli_InfoEP->RecordCount(), 1);
        log.clear();
        escolhe(l.EP.BtnIncluir, QStringLiteral("T9900"), 0);
        // The text finds 'T99001' and 'T99002'. The first is listed already, so only the second is
        // added: 1 + 1 = 2.
        EXPECT_EQ(l.CdsCli_InfoEP->RecordCount(), 2) << "an EPI listed is skipped";
        l.PgcEP->setCurrentIndex(1);
        // The second inner tab shows tpEP 2, where both EPCs are listed. The search that follows
        // finds the same two, and just the one with a validity date may be added.
        EXPECT_EQ(l.CdsCli_InfoEP->RecordCount(), 2);
        escolhe(l.EP.BtnIncluir, QStringLiteral("teste"), 1);
        entraPagina(l.CNAE.Pagina);
        EXPECT_EQ(l.CdsPess_CNAE->RecordCount(), 1);
        escolhe(l.CNAE.BtnIncluir, cnae, 0);
        // One entry was there and the search chose all of them. The total equals the catalogue's
        // count only if the one already listed was not added twice.
        EXPECT_EQ(l.CdsPess_CNAE->RecordCount(), cnaes);
    });
    const QString a = QStringLiteral("ID_Cliente = %1 AND ").arg(kClienteA);
    EXPECT_EQ(linhas(QStringLiteral("Cli_InfoEP"), a + QStringLiteral("tpEP = 1")), 2);
    // The new row takes the description and certificate number from the catalogue and starts with
    // status 0.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('|', Dsc_EP, Nro_CA, Status) FROM Cli_InfoEP WHERE ")
                       + a + QStringLiteral("ID_EP = 990602")).toString(),
              QStringLiteral("Bota Teste|T99002|0"));
    // The EPC listed with a validity date comes again; the one without is skipped.
    EXPECT_EQ(linhas(QStringLiteral("Cli_InfoEP"), a + QStringLiteral("tpEP = 2 AND ID_EP = 9901")), 2);
    EXPECT_EQ(linhas(QStringLiteral("Cli_InfoEP"), a + QStringLiteral("tpEP = 2 AND ID_EP = 9902")), 1);
    EXPECT_EQ(linhas(QStringLiteral("Pess_CNAE"), QStringLiteral("ID_Pessoa = %1").arg(kClienteA)), cnaes);
    // The client's rows go before the catalogue rows that they refer to.
    sql(QStringLiteral("DELETE FROM Cli_InfoEP WHERE ID_Cliente = %1").arg(kClienteA));
    sql(QStringLiteral("DELETE FROM EPI WHERE ID_EPI IN (990601, 990602)"));
    sql(QStringLiteral("DELETE FROM EPC WHERE ID_EPC IN (9901, 9902)"));
}

TEST_F(Lotacoes, ListsWhoseFormsAreNotRegisteredSaySoAndLeaveTheListUsable)
{
    // Makes the client one with a contract; otherwise the contracts' Incluir would be disabled and
    // the second half of the test could not run.
    sql(QStringLiteral("UPDATE Cli_AD SET Atendimento = 0 WHERE ID_Cliente = %1").arg(kClienteA));
    comListas([&](TFrmCadClientes&, clients::TListasCliente& l) {
        const struct {
            clients::ListaCliente* lista;
            const char* mensagem;
        } casos[] = {
            {&l.Funcionarios, "O cadastro \"Funcionários\" não faz parte desta instalação do Vemo® q5. Reinstale o programa ou consulte o Suporte Técnico."},
        };
        for (const auto& c : casos) {
            entraPagina(c.lista->Pagina);
            log.clear();
            c.lista->BtnIncluir->click();
            // The message must be the only one, and the grid must be usable afterwards: a refused
            // include may not leave the list locked.
            EXPECT_EQ(log.texts(), QStringList{QString::fromUtf8(c.mensagem)});
            EXPECT_TRUE(c.lista->Grid->isEnabled());
        }
        // The tag carries a pending command for the form. It has to be back at 0 after the
        // refusal, so that the next opening does not take up the old one.
        EXPECT_EQ(dm.CdsCli_Funcionarios->Tag(), 0);
        // The contracts' form has come: a contract included and cancelled
        // leaves no row and the list usable.
        entraPagina(l.Contratos.Pagina);
        // Set in the handler, so the check after the click tells a form that opened and was
        // cancelled from one that did not open. In both cases no row would be stored.
        bool contrato = false;
        {
            ModalScope modal([&](QDialog* d) {
                auto* k = dynamic_cast<TFrmCadCli_Contratos*>(d);
                if (!k)
                    return int(mrCancel);
                contrato = true;
                // Cancelling a new contract asks for confirmation, so the yes is queued before the
                // click.
                log.answer(mbYes);
                k->Painel.BtnCancelar->click();
                return k->result();
            });
            ASSERT_TRUE(l.Contratos.BtnIncluir->isEnabled());
            l.Contratos.BtnIncluir->click();
        }
        EXPECT_TRUE(contrato);
        EXPECT_TRUE(l.Contratos.Grid->isEnabled());
        EXPECT_EQ(linhas(QStringLiteral("Cli_Contratos"), QStringLiteral("ID_Cliente = %1").arg(kClienteA)), 0);
        // The trainings' form has come too: a training included and
        // cancelled leaves no row and the list usable.
        entraPagina(l.Treinamentos.Pagina);
        // The same steps as for the contract. Here the list itself is counted too, so a blank row
        // left behind in the dataset would be noticed even though it was not sent to the server.
        bool treinamento = false;
        {
            ModalScope modal([&](QDialog* d) {
                auto* t = dynamic_cast<TFrmCadCli_TreiCap*>(d);
                if (!t)
                    return int(mrCancel);
                treinamento = true;
                log.answer(mbYes);
                t->Painel.BtnCancelar->click();
                return t->result();
            });
            ASSERT_TRUE(l.Treinamentos.BtnIncluir->isEnabled());
            l.Treinamentos.BtnIncluir->click();
        }
        EXPECT_TRUE(treinamento);
        EXPECT_TRUE(l.Treinamentos.Grid->isEnabled());
        EXPECT_EQ(l.CdsCli_TreiCap->RecordCount(), 0);
        EXPECT_EQ(linhas(QStringLiteral("Cli_TreiCap"), QStringLiteral("ID_Cliente = %1").arg(kClienteA)), 0);
    });
}

TEST_F(Lotacoes, WindowsNotRegisteredSaySoAndContractsAreIncludedOnlyWithAContract)
{
    // Atendimento 1 is a client without a contract. The first part of the test does not depend on
    // it; the last part does, where including a contract must start disabled.
    sql(QStringLiteral("UPDATE Cli_AD SET Atendimento = 1 WHERE ID_Cliente = %1").arg(kClienteA));
    comListas([&](TFrmCadClientes& f, clients::TListasCliente& l) {
        const struct {
            clients::ListaCliente* lista;
            QPushButton* botao;
            const char* mensagem;
        } casos[] = {
            {&l.Funcionarios, l.BtnDesligamento,
             "A tela \"Desligamento de Funcionários em Lote\" não faz parte desta instalação do Vemo® q5. Reinstale o programa ou consulte o Suporte Técnico."},
            {&l.Funcionarios, l.BtnImpressoes, "A tela \"Seleção de Funcionários\" não faz parte desta instalação do Vemo® q5. Reinstale o programa ou consulte o Suporte Técnico."},
        };
        for (const auto& c : casos) {
            SCOPED_TRACE(c.mensagem);
            entraPagina(c.lista->Pagina);
            ASSERT_TRUE(c.botao->isEnabled());
            log.clear();
            c.botao->click();
            EXPECT_EQ(log.texts(), QStringList{QString::fromUtf8(c.mensagem)});
        }
        EXPECT_EQ(l.BtnDesligamento->toolTip(), QStringLiteral("Desligamento de funcionários em lote"));
        // "Cobranças Realizadas" has come: the client's charges, none here.
        entraPagina(l.Contratos.Pagina);
        // -1 stands for a window that did not open, so it cannot be mistaken for the 0 charges
        // expected.
        int cobrancas = -1;
        {
            ModalScope modal([&](QDialog* d) {
                auto* c = dynamic_cast<TFrmCadCli_Cobrancas*>(d);
                if (!c)
                    return int(mrCancel);
                cobrancas = c->CdsCli_Cobrancas->RecordCount();
                c->BtnFechar->click();
                return c->result();
            });
            log.clear();
            l.BtnCobrancas->click();
        }
        EXPECT_EQ(cobrancas, 0) << log.texts().join(u'|').toStdString();

        // "Sem Contrato": no contract is included; "Com Contrato" chosen on
        // the financial page enables it at once.
        entraPagina(l.Contratos.Pagina);
        EXPECT_FALSE(l.Contratos.BtnIncluir->isEnabled());
        f.PgcCliente->setCurrentWidget(f.TbsFinanceiro);
        // Setting the index from code does not send activated in Qt, which is sent for a choice by
        // the user. The signal is therefore sent by hand, or the form would not react to the
        // change.
        f.CmbAtendimento->setCurrentIndex(0);
        emit f.CmbAtendimento->activated(0);
        EXPECT_TRUE(l.Contratos.BtnIncluir->isEnabled());
        f.CmbAtendimento->setCurrentIndex(1);
        emit f.CmbAtendimento->activated(1);
        EXPECT_FALSE(l.Contratos.BtnIncluir->isEnabled());
    });
}

TEST_F(Lotacoes, TheEstablishmentOfTheRiskMapsIsChosenThroughTheSearchOfTheWorkSites)
{
    // The search dialog over the work sites needs their module's right.
    sql(QStringLiteral("INSERT INTO Usu_PerfModulos (ID_Usuario, ID_Menu, ID_Modulo, CA, Consultar, Alterar, Incluir,"
                       " Excluir) VALUES (1, 1, 15, 0, 0, 0, 0, 0) ON CONFLICT DO NOTHING"));
    // Two sites of client A and one of client B whose name begins with the same words. The last is
    // there to show that the search keeps to the open client.
    sql(QStringLiteral("INSERT INTO Cli_Lotacoes (ID_Lotacao, ID_Cliente, Tipo_Lotacao, localAmb, Descricao, Status)"
                       " VALUES (990701, %1, 1, 1, 'Filial Norte', 0), (990702, %1, 1, 1, 'Filial Sul', 0),"
                       " (990703, %2, 1, 1, 'Filial Norte Beta', 0)").arg(kClienteA).arg(kClienteB));
    sql(QStringLiteral("INSERT INTO Cli_LotaSub (ID_Lotacao, Nro_Docto) VALUES (990701, '11222333000262'),"
                       " (990702, '11222333000343'), (990703, '11444777000242')"));
    // Two maps at 'Filial Sul' and one at the head office (ID_Local 0). The number of maps shown,
    // 1 or 2, tells which establishment is chosen.
    sql(QStringLiteral("INSERT INTO Cli_MapRiscos (ID_MapRisco, ID_Cliente, ID_Local, Status) VALUES"
                       " (990711, %1, 990702, 0), (990712, %1, 990702, 1), (990713, %1, 0, 1)").arg(kClienteA));
    sql(QStringLiteral("UPDATE Cli_MapRiscos SET nrRevisao = 3 WHERE ID_MapRisco = 990711"));
    comListas([&](TFrmCadClientes&, clients::TListasCliente& l) {
        // The environments' list was seen last: the search shows the sites' columns.
        entraPagina(l.Ambientes.Pagina);
        // Environments and sites use the same dataset, so the environments are shown first on
        // purpose: the columns they made visible, such as codGHE, must not appear in the site
        // search below.
        entraPagina(l.Mapas.Pagina);
        EXPECT_EQ(l.DBLkpCmbLocalLev->count(), 3) << "the head office and the client's two sites";
        // The head office is chosen at first, and it has one map. That map has no revision, so its
        // field must come out empty and not as zeros.
        EXPECT_EQ(l.CdsCli_MapRiscos->RecordCount(), 1);
        // The map columns in their order, the revision on two digits.
        QStringList colunas;
        for (int c = 0; c < l.Mapas.Grid->model()->columnCount(); ++c)
            colunas << l.Mapas.Grid->ColumnField(c)->DisplayLabel();
        EXPECT_EQ(colunas.join(u'|'), QStringLiteral("Tipo|Nº Revisão|PPRA|Data PPRA|Vigência PPRA|LTCAT|Data do LTCAT|"
                                                     "PCMSO|Data PCMSO|Vigência PCMSO|ID"));
        EXPECT_EQ(texto(l.CdsCli_MapRiscos, "nrRevisao"), QString()) << "no revision stored";
        ASSERT_TRUE(l.LbPesqLocalLev->isEnabled());
        QString condicao;
        // Starts as true, the failing value, so the check after the search also fails if no search
        // dialog was seen. The columns are looked at while the dialog is open, since the dataset
        // is closed afterwards.
        bool colunasDeAmbiente = true;
        {
            ModalScope modal([&](QDialog* d) {
                if (auto* p = dynamic_cast<TFrmPesquisa*>(d)) {
                    condicao = p->windowTitle();
                    colunasDeAmbiente = dm.CdsCli_Lotacoes->FieldByName(QStringLiteral("codGHE"))->Visible();
                }
                // "filial s" fits 'Filial Sul' and not 'Filial Norte', so the choice is a single
                // row.
                return fEscolhePesquisa(d, QStringLiteral("filial s"));
            });
            emit l.LbPesqLocalLev->linkActivated(QStringLiteral("#"));
        }
        EXPECT_TRUE(condicao.contains(QStringLiteral("Estabelecimento"))) << condicao.toStdString();
        EXPECT_FALSE(colunasDeAmbiente);
        EXPECT_EQ(l.DBLkpCmbLocalLev->currentText(), QStringLiteral("Filial Sul"));
        EXPECT_EQ(l.CdsCli_MapRiscos->RecordCount(), 2) << "the maps of the chosen site";
        l.CdsCli_MapRiscos->First();
        // The stored 3 is shown as "03": the two digits come from the field's display, the value
        // itself stays a number.
        EXPECT_EQ(l.CdsCli_MapRiscos->FieldByName(QStringLiteral("nrRevisao"))->DisplayText(), QStringLiteral("03"));
        EXPECT_FALSE(dm.CdsCli_Lotacoes->Active()) << "the site list is closed afterwards";
        // Another client's site is not offered: nothing found, nothing changes.
        {
            // The text matches client B's site alone. Nothing is found, so the chosen
            // establishment and its two maps must stay as they were.
            ModalScope modal([&](QDialog* d) { return fEscolhePesquisa(d, QStringLiteral("filial norte b")); });
            emit l.LbPesqLocalLev->linkActivated(QStringLiteral("#"));
        }
        EXPECT_EQ(l.DBLkpCmbLocalLev->currentText(), QStringLiteral("Filial Sul"));
        EXPECT_EQ(l.CdsCli_MapRiscos->RecordCount(), 2);
    });
}

TEST_F(Lotacoes, TheRiskMapTabNeedsTheConsultRightOfTheRiskMapModule)
{
    // The logged user as an ordinary user, with the clients' rights only.
    const QString direitos = QStringLiteral("INSERT INTO Usu_PerfModulos (ID_Usuario, ID_Menu, ID_Modulo, CA, Consultar,"
                                            " Alterar, Incluir, Excluir) VALUES (%1, %2, %3, 0, 0, 0, 0, 0)");
    // Menu 1 and module 24 let this user open the client record, which comListas needs. The right
    // to the risk maps, module 301 under menu 2, is left out until the second half.
    sql(QStringLiteral("INSERT INTO Usu_PerfMenus (ID_Usuario, ID_Menu, CA) VALUES (%1, 1, 0)").arg(kID_UsuarioManutencao));
    sql(direitos.arg(kID_UsuarioManutencao).arg(1).arg(24));
    logado(kID_UsuarioManutencao, 2);
    // The logged user and the rights outlive the test, so the rights are removed and the user is
    // put back to the former level 1 even when the test ends early.
    const auto fim = qScopeGuard([&] {
        sql(QStringLiteral("DELETE FROM Usu_PerfModulos WHERE ID_Usuario = %1").arg(kID_UsuarioManutencao));
        sql(QStringLiteral("DELETE FROM Usu_PerfMenus WHERE ID_Usuario = %1").arg(kID_UsuarioManutencao));
        logado(kID_UsuarioManutencao, 1);
    });
    // Opens the client record afresh at each call, because the tabs are shown or hidden for the
    // user logged in at that time. The sites' tab is checked too: it must stay in both cases.
    const auto visivel = [&] {
        bool mapas = false;
        comListas([&](TFrmCadClientes&, clients::TListasCliente& l) {
            mapas = l.PgcListas->isTabVisible(l.PgcListas->indexOf(l.Mapas.Pagina));
            EXPECT_TRUE(l.PgcListas->isTabVisible(l.PgcListas->indexOf(l.Postos.Pagina)));
        });
        return mapas;
    };
    EXPECT_FALSE(visivel());
    // Adds what was left out, the menu and then the module, and logs the user in again before the
    // record is opened a second time.
    sql(QStringLiteral("INSERT INTO Usu_PerfMenus (ID_Usuario, ID_Menu, CA) VALUES (%1, 2, 0)").arg(kID_UsuarioManutencao));
    sql(direitos.arg(kID_UsuarioManutencao).arg(2).arg(301));
    logado(kID_UsuarioManutencao, 2);
    EXPECT_TRUE(visivel());
}

TEST_F(Lotacoes, AContactInUseCannotBeDeletedFromTheClientsList)
{
    sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Contato, Status) VALUES (%1, 'Ana Contato', 1, 0)")
            .arg(kContato));
    sql(QStringLiteral("INSERT INTO Pess_Contatos (ID_Pessoa, ID_Contato, Nome_Contato) VALUES (%1, %2, 'Ana Contato')")
            .arg(kClienteA)
            .arg(kContato));
    // The map names the contact in ID_AcompPPRA, one of the two columns that make a contact count
    // as in use.
    sql(QStringLiteral("INSERT INTO Cli_MapRiscos (ID_MapRisco, ID_Cliente, ID_AcompPPRA) VALUES (990202, %1, %2)")
            .arg(kClienteA)
            .arg(kContato));
    comListas([&](TFrmCadClientes&, clients::TListasCliente& l) {
        entraPagina(l.Contatos.Pagina);
        ASSERT_EQ(l.CdsPess_Contatos->RecordCount(), 1);
        // No answer is queued: the check for use must come before the question about deleting, so
        // the refusal is the one message.
        log.clear();
        l.Contatos.BtnExcluir->click();
        EXPECT_EQ(log.texts(), QStringList{QStringLiteral(
                                   "Não é possível excluir este Cadastro, pois está sendo utilizado em outros módulos do sistema.")});
    });
    EXPECT_EQ(linhas(QStringLiteral("Pess_Contatos"), QStringLiteral("ID_Pessoa = %1").arg(kClienteA)), 1);

    // Several rows selected, the current one free: the one in use stops them all.
    constexpr int kLivre = 990104;
    // This person's id is not among those SetUp clears, so the test clears it before inserting,
    // link first and person after.
    sql(QStringLiteral("DELETE FROM Pess_Contatos WHERE ID_Contato = %1").arg(kLivre));
    sql(QStringLiteral("DELETE FROM Pessoas WHERE ID_Pessoa = %1").arg(kLivre));
    sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Contato, Status) VALUES (%1, 'Bia Contato', 1, 0)")
            .arg(kLivre));
    sql(QStringLiteral("INSERT INTO Pess_Contatos (ID_Pessoa, ID_Contato, Nome_Contato) VALUES (%1, %2, 'Bia Contato')")
            .arg(kClienteA)
            .arg(kLivre));
    comListas([&](TFrmCadClientes&, clients::TListasCliente& l) {
        entraPagina(l.Contatos.Pagina);
        ASSERT_EQ(l.CdsPess_Contatos->RecordCount(), 2);
        // Stands on the contact that is free, while the whole list is selected. A check of the
        // current row alone would let the deletion through.
        ASSERT_TRUE(l.CdsPess_Contatos->Locate(QStringLiteral("ID_Contato"), kLivre));
        l.Contatos.Grid->SelectAll();
        log.clear();
        // The yes is queued in case the question comes. The log must hold the refusal and no
        // question, and both links must still be there.
        log.answer(mbYes);
        l.Contatos.BtnExcluir->click();
        EXPECT_EQ(log.texts(), QStringList{QStringLiteral(
                                   "Não é possível excluir este Cadastro, pois está sendo utilizado em outros módulos do sistema.")});
    });
    EXPECT_EQ(linhas(QStringLiteral("Pess_Contatos"), QStringLiteral("ID_Pessoa = %1").arg(kClienteA)), 2);
    // Leaves just the first contact. Once the map below is gone too, nothing uses it, so the same
    // button now asks and the link is deleted.
    sql(QStringLiteral("DELETE FROM Pess_Contatos WHERE ID_Contato = %1").arg(kLivre));

    sql(QStringLiteral("DELETE FROM Cli_MapRiscos WHERE ID_MapRisco = 990202"));
    comListas([&](TFrmCadClientes&, clients::TListasCliente& l) {
        entraPagina(l.Contatos.Pagina);
        log.clear();
        log.answer(mbYes);
        l.Contatos.BtnExcluir->click();
        EXPECT_EQ(log.texts().value(0), QStringLiteral("Deseja realmente excluir ( Deletar ) este registro ?"));
    });
    EXPECT_EQ(linhas(QStringLiteral("Pess_Contatos"), QStringLiteral("ID_Pessoa = %1").arg(kClienteA)), 0);
}

TEST_F(Lotacoes, TheRiskMapListRefusesANewMapWhileOneIsOpenAndAMapInForceCannotBeDeleted)
{
    const QString inicio = QStringLiteral("Não é possível incluir um novo mapeamento de riscos. ");
    // The three numbers are the status of the PPRA, LTCAT and PCMSO of the open map; mensagem is
    // the whole result expected from fIncluiMapa, either a refusal or the bracketed title of the
    // new-map dialog.
    const struct {
        int ppra, ltcat, pcmso;
        QString mensagem;
    } casos[] = {
        {0, 0, 0, inicio + QStringLiteral("Existe um mapeamento em aberto.")},
        {2, 1, 0, inicio + QStringLiteral("Existe um LTCAT em andamento.")},
        // The PPRA finished and nothing in elaboration: the include goes on
        // to the new-map dialog (cancelled here).
        {2, 2, 0, kDialogoNovoMapa},
    };
    for (const auto& c : casos) {
        sql(QStringLiteral("DELETE FROM Cli_MapRiscos WHERE ID_Cliente = %1").arg(kClienteA));
        // Each case has two maps at the head office: 990210, concluded with Status 1, and 990211,
        // open with Status 0. The three numbers of the case go into the open one.
        sql(QStringLiteral("INSERT INTO Cli_MapRiscos (ID_MapRisco, ID_Cliente, ID_Local, Status) VALUES (990210, %1, 0, 1)")
                .arg(kClienteA));
        sql(QStringLiteral("INSERT INTO Cli_MapRiscos (ID_MapRisco, ID_Cliente, ID_Local, Status, Status_PPRA,"
                           " Status_LTCAT, Status_PCMSO, Tipo_LevPPRA) VALUES (990211, %1, 0, 0, %2, %3, %4, 1)")
                .arg(kClienteA)
                .arg(c.ppra)
                .arg(c.ltcat)
                .arg(c.pcmso));
        comListas([&](TFrmCadClientes&, clients::TListasCliente& l) {
            entraPagina(l.Mapas.Pagina);
            EXPECT_EQ(l.DBLkpCmbLocalLev->currentText(), QStringLiteral("Metalúrgica Alfa Ltda"));
            ASSERT_EQ(l.CdsCli_MapRiscos->RecordCount(), 2);
            // The last row is the open map. Its Tipo_LevPPRA 1 must be shown as "Renovação", a
            // text worked out for the list and not stored.
            l.CdsCli_MapRiscos->Last();
            EXPECT_EQ(texto(l.CdsCli_MapRiscos, "Tipo_LevPPRACalc"), QStringLiteral("Renovação"));
            log.clear();
            EXPECT_EQ(fIncluiMapa(l), QStringList{c.mensagem});
        });
    }
    // Uses the two maps that the last case left. The concluded one must be refused without a
    // question; the open one is deleted after a yes, so one row remains at the end.
    comListas([&](TFrmCadClientes&, clients::TListasCliente& l) {
        entraPagina(l.Mapas.Pagina);
        l.CdsCli_MapRiscos->Locate(QStringLiteral("ID_MapRisco"), 990210);
        log.clear();
        l.Mapas.BtnExcluir->click();
        EXPECT_EQ(log.texts(), QStringList{QStringLiteral(
                                   "Não é possível realizar esta operação. Este Mapeamento já foi concluído e colocado em vigência.")});
        l.CdsCli_MapRiscos->Locate(QStringLiteral("ID_MapRisco"), 990211);
        log.clear();
        log.answer(mbYes);
        l.Mapas.BtnExcluir->click();
        EXPECT_TRUE(Hint(l.Mapas.BtnIncluir).isEmpty()) << "the delete command is cleared";
    });
    EXPECT_EQ(linhas(QStringLiteral("Cli_MapRiscos"), QStringLiteral("ID_Cliente = %1").arg(kClienteA)), 1);
}

TEST_F(Lotacoes, ANewMapAfterOneWithCustomisedDocumentsNeedsItsPCMSOInForceUploaded)
{
    const QString recusa =
        QStringLiteral("É obrigatório efetuar o Upload do PCMSO em vigência antes de incluir um novo mapeamento de riscos.");
    const QString segue = kDialogoNovoMapa;
    // Removes the map's additional data and the attached document, which SetUp does not clear. It
    // runs before each case and once more at the end, so a document of one case cannot let the
    // next one through.
    const auto limpa = [] {
        sql(QStringLiteral("DELETE FROM Cli_MRAd WHERE ID_MapRisco = 990221"));
        sql(QStringLiteral("DELETE FROM Doctos_Anexo WHERE ID_DoctoAnexo = 990231"));
    };
    const auto fim = qScopeGuard(limpa);
    // The check applies to tpDocumentacao 1. The include goes on if the upload value is "1", or if
    // it is "0" and the document is attached under the same client. With no row, with nothing
    // attached or with client B's document it is refused. With tpDocumentacao 0 the same "0"
    // passes.
    const struct {
        const char* caso;
        int tpDocumentacao;
        const char* upload; // Cli_MRAd.UpLoad_PCMSOBase; null: no row
        int clienteDocto;   // the attached document's client (0: none)
        QString mensagem;
    } casos[] = {
        {"to upload, nothing attached", 1, "0", 0, recusa},
        {"no additional data", 1, nullptr, 0, recusa},
        {"to upload, attached", 1, "0", kClienteA, segue},
        {"attached to another client's folder", 1, "0", kClienteB, recusa},
        {"not to upload", 1, "1", 0, segue},
        {"standard documents: not checked", 0, "0", 0, segue},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        limpa();
        sql(QStringLiteral("DELETE FROM Cli_MapRiscos WHERE ID_Cliente = %1").arg(kClienteA));
        // Both maps are concluded with the PPRA finished, so the refusals about open maps do not
        // come in the way. The first has standard documents; the second carries the value under
        // test.
        sql(QStringLiteral("INSERT INTO Cli_MapRiscos (ID_MapRisco, ID_Cliente, ID_Local, Status, Status_PPRA,"
                           " tpDocumentacao) VALUES (990220, %1, 0, 1, 2, 0), (990221, %1, 0, 1, 2, %2)")
                .arg(kClienteA)
                .arg(c.tpDocumentacao));
        // The row names document 990231 whether or not that document exists. In the first case the
        // id therefore leads nowhere, and having an id stored is not enough to pass.
        if (c.upload)
            sql(QStringLiteral("INSERT INTO Cli_MRAd (ID_MapRisco, UpLoad_PCMSOBase, ID_DigPCMSOBase)"
                               " VALUES (990221, %1, 990231)").arg(QString::fromLatin1(c.upload)));
        if (c.clienteDocto > 0)
            sql(QStringLiteral("INSERT INTO Doctos_Anexo (ID_DoctoAnexo, ID_Cliente, ID_Registro, Tipo_Docto,"
                               " Orig_Registro, Descricao, Dta_Docto, Extensao) VALUES (990231, %1, 990221, 2, 1,"
                               " 'PCMSO assinado', '2026-03-01', 'pdf')").arg(c.clienteDocto));
        comListas([&](TFrmCadClientes&, clients::TListasCliente& l) {
            entraPagina(l.Mapas.Pagina);
            ASSERT_EQ(l.CdsCli_MapRiscos->RecordCount(), 2);
            log.clear();
            EXPECT_EQ(fIncluiMapa(l), QStringList{c.mensagem});
            // Still two maps in both outcomes: a refusal adds none, and the dialog is cancelled by
            // fIncluiMapa.
            EXPECT_EQ(l.CdsCli_MapRiscos->RecordCount(), 2);
        });
    }
}

TEST_F(Lotacoes, TheS1060CheckRunsOnlyWithESocialInUseAndRefusesAnOpenEvent)
{
    sql(QStringLiteral("DELETE FROM eSocial_Eventos WHERE ID_Cliente = %1").arg(kClienteA));
    // Situacao 1 and status 1 is a pair that filter 1 takes as open and filter 2 does not, so this
    // one event serves both checks below.
    sql(QStringLiteral("INSERT INTO eSocial_Eventos (ID_EveSocial, codEvento, ID_Cliente, ID_Local, tpOperacao,"
                       " Situacao, Status) VALUES (990311, 1060, %1, 0, 1, 1, 1)").arg(kClienteA));
    // Here status is the filter passed on to the server, 1 or 2, and not the status of the event.
    // The log is cleared once the lists are open, so its first text afterwards comes from the
    // check.
    const auto verifica = [&](qint16 status) {
        bool passou = false;
        comListas([&](TFrmCadClientes&, clients::TListasCliente& l) {
            log.clear();
            Guard([&] { passou = l.VerificaEvS1060(QString::number(kClienteA), QStringLiteral("0"), status); });
        });
        return passou;
    };
    EXPECT_TRUE(verifica(1)) << "eSocial not in use: nothing is looked up";
    // Until here eSocial was off for the client, so the open event was not looked at. With both
    // switches on, the same call must fail and say why.
    eSocial(true, true);
    EXPECT_FALSE(verifica(1));
    EXPECT_EQ(log.texts().value(0), QStringLiteral("Existe evento S-1060 em aberto neste estabelecimento."));
    EXPECT_TRUE(verifica(2)) << "status 1 does not block a reopening";
    sql(QStringLiteral("DELETE FROM eSocial_Eventos WHERE ID_Cliente = %1").arg(kClienteA));
}

TEST_F(Lotacoes, TheEmployeesListSearchesTheClientsLinkRowsAndTheEmployeeRecordStillOpens)
{
    sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Funcionario, Status, Tipo_Pessoa) VALUES"
                       " (990111, 'João Silva', 1, 0, 0), (990112, 'Maria Silva', 1, 0, 0),"
                       " (990113, 'Pedro Silva', 1, 0, 0)"));
    // Code 7 is used twice, once for each client. The search by code further down must therefore
    // return one employee and not two.
    sql(QStringLiteral("INSERT INTO Cli_Funcionarios (ID_Cliente, ID_Funcionario, Cod_Funcionario, Nome_Funcionario,"
                       " CPF, Status) VALUES (%1, 990111, 7, 'João Silva', '11144477735', 0),"
                       " (%1, 990112, 8, 'Maria Silva', '52998224725', 0),"
                       " (%2, 990113, 7, 'Pedro Silva', '39053344705', 0)")
            .arg(kClienteA)
            .arg(kClienteB));
    comListas([&](TFrmCadClientes&, clients::TListasCliente& l) {
        clients::ListaCliente& f = l.Funcionarios;
        entraPagina(f.Pagina);
        // Entering the page must show no message: the list has to be ready although nothing was
        // searched yet.
        EXPECT_EQ(log.count(), 0) << log.texts().join(u'|').toStdString();
        QStringList rotulos;
        for (int i = 0; i < f.CmbDisplayLabel->count(); ++i)
            rotulos << f.CmbDisplayLabel->itemText(i);
        EXPECT_EQ(rotulos, (QStringList{QStringLiteral("Nome"), QStringLiteral("Nº do CPF"), QStringLiteral("Nº do RG"),
                                        QStringLiteral("Nº do NIT"), QStringLiteral("Nº da Matrícula"),
                                        QStringLiteral("Como Gostaria de ser Chamado"), QStringLiteral("Código"),
                                        QStringLiteral("ID")}));
        EXPECT_EQ(f.CmbDisplayLabel->currentText(), QStringLiteral("Nome"));

        // Only this client's employees, titled in Portuguese.
        f.CmbTipoPesquisa->setCurrentIndex(1);
        f.EdTexto->setText(QStringLiteral("silva"));
        Guard([&] { l.pPesquisa(f); });
        EXPECT_EQ(valores(f, "Nome_Funcionario"), (QStringList{QStringLiteral("João Silva"), QStringLiteral("Maria Silva")}));
        EXPECT_EQ(f.LbQtde->text(), QStringLiteral("2 Registro(s)"));
        EXPECT_EQ(titulos(f).value(0), QStringLiteral("Nome"));
        EXPECT_TRUE(titulos(f).contains(QStringLiteral("Código")));

        // Another field: the code, exactly.
        const int codigo = f.CmbDisplayLabel->findText(QStringLiteral("Código"));
        f.CmbDisplayLabel->setCurrentIndex(codigo);
        // Changing the index from code does not count as a choice by the user, so the signal is
        // sent by hand to let the list take up the new search field.
        emit f.CmbDisplayLabel->activated(codigo);
        f.CmbTipoPesquisa->setCurrentIndex(2);
        f.EdTexto->setText(QStringLiteral("7"));
        Guard([&] { l.pPesquisa(f); });
        // 'Pedro Silva' also has code 7 but belongs to client B. 'Maria Silva' has code 8, so the
        // text searched earlier must no longer count.
        EXPECT_EQ(valores(f, "Nome_Funcionario"), QStringList{QStringLiteral("João Silva")});
        EXPECT_EQ(log.count(), 0) << log.texts().join(u'|').toStdString();
    });
    // The employee record reads its person as before the searches.
    ClientDataSet* pessoas = dm.CdsFuncionarios;
    // The employee record's own dataset is opened by a person's id after the list's searches. They
    // must not have left a condition behind that changes what it reads.
    pessoas->Close();
    if (pessoas->params().isEmpty())
        pessoas->FetchParams();
    pessoas->params()[0].value = 990112;
    Guard([&] { pessoas->Open(); });
    ASSERT_TRUE(pessoas->Active());
    EXPECT_EQ(pessoas->RecordCount(), 1);
    EXPECT_EQ(texto(pessoas, "Nome"), QStringLiteral("Maria Silva"));
    pessoas->Close();
}

TEST_F(Lotacoes, AContactIncludedFromTheClientRecordShowsAtOnceWithItsPhones)
{
    const QString cpf = QStringLiteral("12345678909");
    // The person exists already, as a supplier and not as a contact, with both phones filled. The
    // include has to find this person by the number and make a contact of the same row.
    sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Nro_Docto, NroDocto_Obrig, Fornecedor, Status, ID_Usu_Cad,"
                       " Tipo_Pessoa, Fone1, Fone2) VALUES (%1, 'Ana Contato', '%2', 0, 1, 0, 77, 0, '1433334444',"
                       " '14999998888')")
            .arg(kContato)
            .arg(cpf));
    comListas([&](TFrmCadClientes&, clients::TListasCliente& l) {
        entraPagina(l.Contatos.Pagina);
        {
            // The handler serves two dialogs: the one that asks for the number is passed to
            // preCadastro, and the contact's record is confirmed as it came.
            const auto preCadastro = fPreCadastro(cpf);
            ModalScope modal([&](QDialog* d) {
                auto* f = dynamic_cast<TFrmCadContatos*>(d);
                if (!f)
                    return preCadastro(d);
                f->BtnOk->click();
                return f->result();
            });
            log.answer(mbYes); // the supplier becomes a contact too
            l.Contatos.BtnIncluir->click();
        }
        // Checked right after the include, without searching or opening the list again: the name
        // and both phones must already be in the row.
        EXPECT_EQ(valores(l.Contatos, "Nome_Contato"), QStringList{QStringLiteral("Ana Contato")});
        EXPECT_EQ(valores(l.Contatos, "Fone1"), QStringList{QStringLiteral("1433334444")});
        EXPECT_EQ(valores(l.Contatos, "Fone2"), QStringList{QStringLiteral("14999998888")});
        EXPECT_EQ(titulos(l.Contatos),
                  (QStringList{QStringLiteral("Nome"), QStringLiteral("Telefone"), QStringLiteral("Telefone 2")}));
    });
    // The link is stored; the list read again shows the person's name and
    // phones (they are the person's, not a copy the link keeps).
    EXPECT_EQ(linhas(QStringLiteral("Pess_Contatos"),
                     QStringLiteral("ID_Pessoa = %1 AND ID_Contato = %2").arg(kClienteA).arg(kContato)),
              1);
    // A second, empty dataset reads the client's contacts from the server, so these values cannot
    // come from what the list kept in memory.
    ClientDataSet lista;
    abreProvedor(lista, dm.DMClientes, QStringLiteral("DspPess_Contatos"), {kClienteA});
    ASSERT_TRUE(lista.Locate(QStringLiteral("ID_Contato"), kContato));
    EXPECT_EQ((QStringList{lista.FieldByName(QStringLiteral("Nome_Contato"))->AsString(),
                           lista.FieldByName(QStringLiteral("Fone1"))->AsString(),
                           lista.FieldByName(QStringLiteral("Fone2"))->AsString()}
                   .join(u'|')),
              QStringLiteral("Ana Contato|1433334444|14999998888"));
}

} // namespace
