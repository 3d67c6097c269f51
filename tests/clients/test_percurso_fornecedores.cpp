// Suppliers and a contract's exam prices from the main window, as a user
// goes: the supervisor includes a laboratory from its CNPJ, ticks
// "Laboratório Análise", adds three exams with their prices and the
// attendance hours; includes an engineering firm with a service and a
// technical professional; then, in a client's contract, adds two
// complementary exams, a laboratory for each (its price taken), marks a
// default, creates a package of 24 exams at 2 a month, and last the prepaid
// package of clinical exams. With VEMO_CAPTURAS the windows are saved as
// pictures.

#include "config/PercursoTestSupport.h"

#include "clients/Clientes.h"
#include "clients/UCadCli_ContrExCompl.h"
#include "clients/UCadCli_Contratos.h"
#include "clients/UCadCli_ExMedPrePago.h"
#include "clients/UCadClientes.h"
#include "clients/UCadFornecedores.h"
#include "clients/UCadProfissionais.h"
#include "clients/UCliListas.h"
#include "core/UPesquisa.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>

using namespace vemo;
using namespace vemo::test;

namespace {

// Runs one long GoogleTest scenario against a real database: the fixture seeds people, products
// and a contract, and the test drives the program's windows and reads the tables back with SQL.
// Modal dialogs are answered through the shared member resposta, which has to hold the right
// answer before the click that opens a dialog, because the dialog runs inside that click. Message
// boxes are handled by log, with answers queued beforehand. The parts build on each other, since
// the contract at the end uses the laboratory and prices saved at the start.
constexpr int kChefe = 960391;
constexpr int kCliente = 960392;
constexpr int kContrato = 960393;
constexpr int kProfissional = 960394;
const QString kSenhaChefe = QStringLiteral("F0rn3c3");
const QString kCNPJLaboratorio = QStringLiteral("39039039000158");
const QString kCNPJEngenharia = QStringLiteral("39039039100101");
const QString kCPFProfissional = QStringLiteral("39039039062");
const char* const kPasta = "39";
// The position in this array matters: it pairs with the names in SetUp and the prices in the test.
// Index 0 has catalogue prices and gets the package, index 1 gets only a laboratory, and index 2
// is taken out of the contract again.
const int kExames[] = {990391, 990392, 990393};

// Fixture that owns the seeded rows and the dialog answer. The suppliers are not seeded, because
// registering them is part of what is tested; they are found again by their CNPJ.
class PercursoFornecedores : public CadastrosServidor {
protected:
    static void SetUpTestSuite()
    {
        CadastrosServidor::SetUpTestSuite();
        clients::registraForms();
    }

    // Cleans before inserting, so rows left by an interrupted run do not collide with the plain
    // INSERTs below. Only the products tolerate an existing row.
    void SetUp() override
    {
        CadastrosServidor::SetUp();
        limpa();
        fCriaSupervisor(kChefe, QStringLiteral("Bruno Fornecedores"), QStringLiteral("bruno39"), kSenhaChefe);
        // Fills the document of person 1 only where it is null, so a number already there is kept.
        // limpa does not undo this.
        sql(QStringLiteral("UPDATE Pessoas SET Nro_Docto = '45723174000110' WHERE ID_Pessoa = 1 AND Nro_Docto IS NULL"));
        const char* nomes[] = {"Percurso Exame Hemograma", "Percurso Exame Glicemia", "Percurso Exame Urina"};
        // limpa leaves the products in place, so on a later run these rows already exist and ON
        // CONFLICT DO NOTHING skips them. A changed description here therefore does not reach a
        // database that already has the row.
        for (int i = 0; i < 3; ++i)
            sql(QStringLiteral("INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto, Status) VALUES (%1, '%2', 0, 0)"
                               " ON CONFLICT DO NOTHING")
                    .arg(kExames[i])
                    .arg(QString::fromUtf8(nomes[i])));
        // The catalogue's prices of the first exam, which the supplier's list starts from.
        sql(QStringLiteral("INSERT INTO Prod_Emp (ID_Empresa, ID_Produto, Vlr_Custo) VALUES (1, %1, 7.00)").arg(kExames[0]));
        sql(QStringLiteral("INSERT INTO Tab_PrecosProd (ID_Empresa, ID_TabPreco, ID_Produto, Vlr_Venda) VALUES (1, 1, %1, 14.00)")
                .arg(kExames[0]));
        sql(QStringLiteral("INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto, Status) VALUES (990394,"
                           " 'Percurso Serviço Laudo de Ruído', 2, 0) ON CONFLICT DO NOTHING"));
        // Seeded as a person who is already a professional, so that the engineering firm can find
        // him by CPF instead of registering him from nothing.
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Nro_Docto, Tipo_Pessoa, Profissional, Status)"
                           " VALUES (%1, 'Eng. Percurso Silva', '%2', 0, 1, 0)")
                .arg(kProfissional)
                .arg(kCPFProfissional));
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Fantasia, Nro_Docto, Tipo_Pessoa, Cliente, Status)"
                           " VALUES (%1, 'Metalúrgica Percurso Ltda', 'Metalúrgica', '11222333000181', 1, 1, 0)")
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO Cli_AD (ID_Cliente, Atendimento, Dia_Fechamento, Tipo_Empresa) VALUES (%1, 0, 10, 0)")
                .arg(kCliente));
        // QString::arg replaces every occurrence of the lowest marker, so the single kContrato
        // fills both ID_Contrato and ID_ContratoSub, and kCliente then fills %2.
        sql(QStringLiteral("INSERT INTO Cli_Contratos (ID_Contrato, ID_ContratoSub, ID_Cliente, ID_Local, ID_Empresa,"
                           " ID_EmpServMed, ID_EmpServMT, Status, Dta_IniContrato, ServMed, Cobr_ServMed, Vlr_ServMed)"
                           " VALUES (%1, %1, %2, 0, 1, 1, 1, 0, '2026-01-01', 0, 1, 30)")
                .arg(kContrato)
                .arg(kCliente));
    }

    // Cleans up while the base fixture is still set up, and only then lets it tear down.
    void TearDown() override
    {
        limpa();
        CadastrosServidor::TearDown();
    }

    // Deletes dependent rows before the rows they refer to. The suppliers' IDs are given at
    // registration, so they are looked up by CNPJ in a subquery; that is why their Pessoas rows go
    // after the For_ and Pess_ tables, as the subquery would find nothing once they were gone.
    static void limpa()
    {
        // Only the first exam has catalogue prices, so only its rows are removed here.
        for (const char* t : {"Prod_Emp", "Tab_PrecosProd"})
            sql(QStringLiteral("DELETE FROM %1 WHERE ID_Produto = %2").arg(QString::fromLatin1(t)).arg(kExames[0]));
        for (const char* t : {"Cli_ExComplFor", "Cli_ExComplPrePago", "Cli_ContrExCompl", "Cli_ExMedPrePago"})
            sql(QStringLiteral("DELETE FROM %1 WHERE ID_Contrato = %2").arg(QString::fromLatin1(t)).arg(kContrato));
        sql(QStringLiteral("DELETE FROM Cli_Contratos WHERE ID_Cliente = %1").arg(kCliente));
        sql(QStringLiteral("DELETE FROM Cli_AD WHERE ID_Cliente = %1").arg(kCliente));
        const QString fornecedores = QStringLiteral("(SELECT ID_Pessoa FROM Pessoas WHERE Nro_Docto IN ('%1', '%2'))")
                                         .arg(kCNPJLaboratorio, kCNPJEngenharia);
        for (const char* t : {"For_Produtos", "For_Cfg", "For_Obs", "For_Profissionais"})
            sql(QStringLiteral("DELETE FROM %1 WHERE ID_Fornecedor IN ").arg(QString::fromLatin1(t)) + fornecedores);
        for (const char* t : {"Pess_Juridica", "Pess_Obs", "Pess_CtaBancarias"})
            sql(QStringLiteral("DELETE FROM %1 WHERE ID_Pessoa IN ").arg(QString::fromLatin1(t)) + fornecedores);
        sql(QStringLiteral("DELETE FROM Pessoas WHERE Nro_Docto IN ('%1', '%2')").arg(kCNPJLaboratorio, kCNPJEngenharia));
        sql(QStringLiteral("DELETE FROM Pessoas WHERE ID_Pessoa IN (%1, %2)").arg(kCliente).arg(kProfissional));
    }

    // Answer for the next modal dialog: it receives the dialog, acts on it and returns the modal
    // result. While it is empty, a dialog is cancelled. Handlers that open a further dialog
    // replace it before the click and put their own back, or clear it, afterwards.
    std::function<int(QDialog*)> resposta;

    // Emits editingFinished by hand, so that what the field does on leaving it runs without the
    // focus having to move.
    static void escreve(QLineEdit* e, const QString& texto)
    {
        digita(e, texto);
        Q_EMIT e->editingFinished();
    }
    // Clicks OK and expects the form to close. A form still visible has refused its data, so the
    // failure shows the messages logged since the click, and not the earlier ones. The check does
    // not stop the test.
    void confirma(QDialog* f, QPushButton* ok)
    {
        const qsizetype antes = log.texts().size();
        ok->click();
        EXPECT_FALSE(f->isVisible()) << f->objectName().toStdString() << ": "
                                     << log.texts().mid(antes).join(u'|').toStdString();
    }
    // The search dialog: the text searched, every row found chosen.
    static std::function<int(QDialog*)> escolheTodos(const QString& texto, const char* captura_, int linhas)
    {
        return fEscolheTodos(texto, kPasta, captura_, linhas);
    }
    // The company's data a supplier needs.
    static void preencheEmpresa(TFrmCadFornecedores* f, const QString& nome)
    {
        ClientDataSet* p = f->Cadastro();
        // The pairs must deduce to one type, const char* with QString, or the braced list does not
        // compile; this is why the values are QStringLiteral. The municipality is an integer and
        // is set apart. The values go straight to the dataset, not through the edits.
        for (const auto& [campo, valor] :
             {std::pair{"Nome", nome}, std::pair{"IE_RG", QStringLiteral("110042490114")},
              std::pair{"Tipo_End", QStringLiteral("Rua")}, std::pair{"Endereco", QStringLiteral("das Análises")},
              std::pair{"End_Nro", QStringLiteral("39")}, std::pair{"Bairro", QStringLiteral("Centro")},
              std::pair{"Cep", QStringLiteral("01001000")}, std::pair{"UF", QStringLiteral("SP")},
              std::pair{"Fone1", QStringLiteral("1133334444")}})
            p->FieldByName(QString::fromLatin1(campo))->SetAsString(valor);
        p->FieldByName(QStringLiteral("Cod_Municipio"))->SetAsInteger(3550308);
    }
};

// Kept as a single test because each part needs what the one before it saved: the contract's
// laboratory search finds the supplier registered first, with the prices typed there.
TEST_F(PercursoFornecedores, ALaboratoryAndAnEngineeringFirmPriceAContractsExamsAndPackages)
{
    RespostaLogin chefe;
    chefe.usuario = QStringLiteral("bruno39");
    chefe.senha = kSenhaChefe;
    auto frm = fIniciaPrograma(chefe);
    ModalScope modal([&](QDialog* d) {
        // The copy is needed: handlers assign to resposta while they run, and without it that
        // assignment would destroy the function being executed.
        const std::function<int(QDialog*)> r = resposta;
        return r ? r(d) : int(mrCancel);
    });

    // --- The laboratory, from its CNPJ ---
    fEscolheEntrada(*frm, frm->LvCadastro, QStringLiteral("Fornecedores e Laboratórios"));
    ASSERT_EQ(mainWindowState().CpgModulos.Tag, 18);
    bool laboratorioVisto = false;
    // Meets two kinds of dialog in turn: first the one that asks for the document, which is not a
    // TFrmCadFornecedores and goes to fPreCadastro, then the supplier form itself. It is a named
    // std::function so that it can put itself back into resposta after lending it to the exam
    // search.
    std::function<int(QDialog*)> noLaboratorio = [&](QDialog* d) {
        auto* f = dynamic_cast<TFrmCadFornecedores*>(d);
        if (!f)
            return fPreCadastro(kCNPJLaboratorio, 1)(d);
        // Proves that the form was reached. Without the flag, the checks in this handler could be
        // skipped unnoticed if the form did not open.
        laboratorioVisto = true;
        EXPECT_EQ(f->Modo(), 0);
        EXPECT_EQ(f->Cadastro()->FieldByName(QStringLiteral("Nro_Docto"))->AsString(), kCNPJLaboratorio);
        // Neither kind yet: no price list.
        EXPECT_FALSE(f->PgcFornecedor->isTabVisible(f->PgcFornecedor->indexOf(f->TbsExames)));
        EXPECT_FALSE(f->PgcFornecedor->isTabVisible(f->PgcFornecedor->indexOf(f->TbsServicos)));
        confereCabeNaTela(f, f->PgcFornecedor);
        // The supplier keeps its own captions.
        for (const auto& [rotulo, texto] : {std::pair{"LbNome", QStringLiteral("Razão Social")},
                                            std::pair{"LbEndereco", QStringLiteral("Endereço")},
                                            std::pair{"LbFone2", QStringLiteral("Celular")}})
            EXPECT_EQ(f->findChild<QLabel*>(QString::fromLatin1(rotulo))->text(), texto) << rotulo;
        // The CNES code takes digits only and leaves with the phone mask.
        f->DBEdcodCNES->setFocus();
        // The focus events are sent explicitly because setFocus delivers none when the window is
        // not active, and the field's handling of entry and exit is what is being tested.
        QFocusEvent entra(QEvent::FocusIn);
        QCoreApplication::sendEvent(f->DBEdcodCNES, &entra);
        // Characters are sent one at a time as key events, so that the field can reject each by
        // itself. Of 12a34-567 the letter and the hyphen are dropped, which leaves 1234567 in the
        // dataset without the mask's brackets and hyphen.
        for (const QChar ch : QStringLiteral("12a34-567"))
            QTest::sendKeyEvent(QTest::Click, f->DBEdcodCNES, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        QFocusEvent sai(QEvent::FocusOut);
        QCoreApplication::sendEvent(f->DBEdcodCNES, &sai);
        Q_EMIT f->DBEdcodCNES->editingFinished();
        EXPECT_EQ(f->CdsPess_Juridica->FieldByName(QStringLiteral("codCNES"))->AsString(), QStringLiteral("1234567"));
        EXPECT_EQ(f->CdsPess_Juridica->FieldByName(QStringLiteral("codCNES"))->EditMask(),
                  QStringLiteral("(99)9999-9999;0; "));
        preencheEmpresa(f, QStringLiteral("Laboratório Percurso Análises Ltda"));
        f->DBCkbLaboratorio->click();
        // In these flags 0 means ticked and 1 not ticked: the row read back later has Laboratorio
        // 0 and Engenharia 1 for the laboratory, and Engenharia 0 for the engineering firm.
        EXPECT_EQ(f->CdsFor_Cfg->FieldByName(QStringLiteral("Laboratorio"))->AsInteger(), 0);
        EXPECT_TRUE(f->PgcFornecedor->isTabVisible(f->PgcFornecedor->indexOf(f->TbsExames)));
        captura(f, kPasta, "01-laboratorio-geral");
        f->PgcFornecedor->setCurrentWidget(f->TbsExames);
        // The exams: the supplier is saved first.
        resposta = escolheTodos(QStringLiteral("Percurso Exame"), "02-pesquisa-exames", 3);
        // Clearing makes texts().value(0) the first message of this click. The queued yes answers
        // the question about saving, which takes Modo from 0 to 1; after that the search opens and
        // is answered by resposta, set just above.
        log.clear();
        log.answer(mbYes);
        f->BtnInExame->click();
        resposta = noLaboratorio;
        EXPECT_EQ(log.texts().value(0), QStringLiteral("Deseja salvar (Gravar) as informações e prosseguir?"));
        EXPECT_EQ(f->Modo(), 1) << log.texts().join(u'|').toStdString();
        EXPECT_EQ(f->CdsFor_Exames->RecordCount(), 3);
        // A supplier's row starts from the catalogue's prices.
        EXPECT_TRUE(f->CdsFor_Exames->Locate(QStringLiteral("ID_Produto"), kExames[0]));
        EXPECT_EQ(f->CdsFor_Exames->FieldByName(QStringLiteral("Vlr_Custo"))->AsFloat(), 7.0);
        EXPECT_EQ(f->CdsFor_Exames->FieldByName(QStringLiteral("Vlr_Venda"))->AsFloat(), 14.0);
        // Sale prices; the cost is set to half of each, so the first exam goes from 7.00 and 14.00
        // to 12.50 and 25.00. The first two sale prices come back in the contract's final check.
        const double precos[] = {25.0, 18.5, 12.0};
        for (int i = 0; i < 3; ++i) {
            // Finds each row by its product, so the prices land on the right exam whatever order
            // the search returned them in.
            EXPECT_TRUE(f->CdsFor_Exames->Locate(QStringLiteral("ID_Produto"), kExames[i]));
            f->CdsFor_Exames->Edit();
            f->CdsFor_Exames->FieldByName(QStringLiteral("Vlr_Custo"))->SetAsFloat(precos[i] / 2);
            f->CdsFor_Exames->FieldByName(QStringLiteral("Vlr_Venda"))->SetAsFloat(precos[i]);
            f->CdsFor_Exames->Post();
        }
        // The hours typed as hhmm, shown as hh:mm.
        EXPECT_EQ(f->DBEdAtendimento[0]->text(), QStringLiteral("08:00"));
        // Index 0 is read back as Atend_Hora_Ini and index 3 as Atend_Hora_Fin. The hours are kept
        // as plain numbers, so 0700 comes back as 700 and 1730 as 1730.
        escreve(f->DBEdAtendimento[0], QStringLiteral("0700"));
        escreve(f->DBEdAtendimento[3], QStringLiteral("1730"));
        captura(f, kPasta, "03-laboratorio-tabela-exames");
        confirma(f, f->BtnOk);
        return f->result();
    };
    resposta = noLaboratorio;
    Guard([&] { frm->BtnIncluirClick(frm->BtnIncluir); });
    ASSERT_TRUE(laboratorioVisto);
    // The ID is given at registration and is needed for the checks below and for the contract's.
    // Without a valid one they would have nothing to compare with, so the test stops here.
    const int laboratorio = valorSql(QStringLiteral("SELECT ID_Pessoa FROM Pessoas WHERE Nro_Docto = '%1'")
                                         .arg(kCNPJLaboratorio))
                                .toInt();
    ASSERT_GT(laboratorio, 0);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('|', Laboratorio, Engenharia, Atend_Hora_Ini, Atend_Hora_Fin)"
                                      " FROM For_Cfg WHERE ID_Fornecedor = %1")
                           .arg(laboratorio))
                  .toString(),
              QStringLiteral("0|1|700|1730"));
    // The rows are ordered inside string_agg, so the text compared does not depend on the order in
    // which the database returns them. The last part, 0, is the Tipo_Produto the exams were seeded
    // with; the service has 2.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT string_agg(concat_ws('|', ID_Produto, Vlr_Venda, Tipo_Produto), ','"
                                      " ORDER BY ID_Produto) FROM For_Produtos WHERE ID_Fornecedor = %1")
                           .arg(laboratorio))
                  .toString(),
              QStringLiteral("990391|25.00|0,990392|18.50|0,990393|12.00|0"));

    // --- The engineering firm, with a service and a professional ---
    bool engenhariaVista = false;
    // Follows the laboratory's handler: document dialog first, then the form, with resposta lent
    // to the service search and to the professional before it is put back.
    std::function<int(QDialog*)> naEngenharia = [&](QDialog* d) {
        auto* f = dynamic_cast<TFrmCadFornecedores*>(d);
        if (!f)
            return fPreCadastro(kCNPJEngenharia, 1)(d);
        engenhariaVista = true;
        preencheEmpresa(f, QStringLiteral("Engenharia Percurso Segurança Ltda"));
        f->DBCkbEngenharia->click();
        f->PgcFornecedor->setCurrentWidget(f->TbsServicos);
        resposta = escolheTodos(QStringLiteral("Percurso Serviço"), nullptr, 1);
        log.answer(mbYes);
        f->BtnInServico->click();
        EXPECT_EQ(f->CdsFor_Servicos->RecordCount(), 1);
        // The professional: found by the pre-check, confirmed in his record.
        resposta = [&](QDialog* p) {
            if (auto* prof = dynamic_cast<TFrmCadProfissionais*>(p)) {
                confirma(prof, prof->BtnOk);
                return prof->result();
            }
            return fPreCadastro(kCPFProfissional, 0)(p);
        };
        f->BtnInProfissional->click();
        resposta = naEngenharia;
        EXPECT_EQ(f->CdsFor_Profissionais->RecordCount(), 1);
        captura(f, kPasta, "04-engenharia-servicos-profissionais");
        confirma(f, f->BtnOk);
        return f->result();
    };
    resposta = naEngenharia;
    Guard([&] { frm->BtnIncluirClick(frm->BtnIncluir); });
    ASSERT_TRUE(engenhariaVista);
    // One service and one professional give a single row; a second of either would multiply it.
    // The LEFT JOINs keep the firm's row if one is missing, and concat_ws skips nulls, so a lost
    // professional would show as 0|990394.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('|', FC.Engenharia, FP.ID_Profissional, FS.ID_Produto)"
                                      " FROM Pessoas P JOIN For_Cfg FC ON FC.ID_Fornecedor = P.ID_Pessoa"
                                      " LEFT JOIN For_Profissionais FP ON FP.ID_Fornecedor = P.ID_Pessoa"
                                      " LEFT JOIN For_Produtos FS ON FS.ID_Fornecedor = P.ID_Pessoa"
                                      " WHERE P.Nro_Docto = '%1'")
                           .arg(kCNPJEngenharia))
                  .toString(),
              QStringLiteral("0|%1|990394").arg(kProfissional));

    // --- A client's contract: complementary exams and packages ---
    fEscolheEntrada(*frm, frm->LvCadastro, QStringLiteral("Clientes - Empresas"));
    frm->EdTextoPesquisa->setText(QStringLiteral("Metalúrgica Percurso"));
    Guard([&] { frm->BtnPesquisaClick(); });
    // The edit further down works on the client found here, so the test goes on only if the search
    // gives exactly one.
    ASSERT_EQ(dm.CdsClientes->RecordCount(), 1);
    bool exComplVisto = false;
    bool prePagoVisto = false;
    // The windows nest: client, then contract, then the exams or the prepaid package. Each level
    // sets resposta for the next before clicking, and a dialog of another type is cancelled so
    // that it cannot leave the test waiting.
    std::function<int(QDialog*)> noCliente = [&](QDialog* d) {
        auto* f = dynamic_cast<TFrmCadClientes*>(d);
        if (!f)
            return int(mrCancel);
        auto* listas = f->findChild<clients::TListasCliente*>();
        f->PgcCliente->setCurrentWidget(f->TbsFinanceiro);
        resposta = [&](QDialog* c) {
            auto* k = dynamic_cast<TFrmCadCli_Contratos*>(c);
            if (!k)
                return int(mrCancel);
            k->PgcContrato->setCurrentIndex(1);
            std::function<int(QDialog*)> noExCompl = [&](QDialog* x) {
                auto* e = dynamic_cast<TFrmCadCli_ContrExCompl*>(x);
                if (!e)
                    return int(mrCancel);
                exComplVisto = true;
                resposta = escolheTodos(QStringLiteral("Percurso Exame"), nullptr, 3);
                // Two of the three: the search's third row left out below.
                e->BtnInExame->click();
                EXPECT_EQ(e->CdsCli_ContrExCompl->RecordCount(), 3);
                // Locate makes the third exam the current row, which is the one the delete button
                // takes out. The confirmation is a message box answered from log, so resposta is
                // emptied and an unexpected dialog would be cancelled.
                EXPECT_TRUE(e->CdsCli_ContrExCompl->Locate(QStringLiteral("ID_Exame"), kExames[2]));
                log.answer(mbYes);
                resposta = {};
                e->BtnExExame->click();
                EXPECT_EQ(e->CdsCli_ContrExCompl->RecordCount(), 2);
                e->PgcExame->setCurrentWidget(e->TbsLaboratorios);
                // The laboratories belong to the current exam, so the exam is located before each
                // one is added. One record on the second pass too shows that the list follows the
                // exam; a list for the whole contract would hold two.
                for (int i = 0; i < 2; ++i) {
                    EXPECT_TRUE(e->CdsCli_ContrExCompl->Locate(QStringLiteral("ID_Exame"), kExames[i]));
                    resposta = escolheTodos(QStringLiteral("Laboratório Percurso"), nullptr, 1);
                    e->BtnInLaboratorio->click();
                    EXPECT_EQ(e->CdsCli_ExComplFor->RecordCount(), 1);
                }
                // The first exam's laboratory is its default.
                EXPECT_TRUE(e->CdsCli_ContrExCompl->Locate(QStringLiteral("ID_Exame"), kExames[0]));
                EXPECT_EQ(e->BtnPadrao->text(), QStringLiteral("Definir como Fornecedor Padrão"));
                e->BtnPadrao->click();
                EXPECT_EQ(e->BtnPadrao->text(), QStringLiteral("Sem Fornecedor Padrão"));
                captura(e, kPasta, "05-exames-complementares-laboratorios");
                // A package of 24 exams at 2 a month, for the first exam.
                e->PgcExame->setCurrentWidget(e->TbsPacote);
                // The same button starts the package and then saves it: the first click turns its
                // caption to Confirmar, and a successful second one turns it back to Incluir.
                e->BtnInPacote->click();
                EXPECT_EQ(e->BtnInPacote->text(), QStringLiteral("Confirmar"));
                escreve(e->DBEdQtde_ExComplPrePago, QStringLiteral("24"));
                // Wrong on purpose. The 24 exams at 2 a month fill 12 months, so 3 a month would
                // make 36 and the package is refused. The values stay open for correction, and the
                // next confirmation, with 2, is accepted.
                escreve(e->DBEdQtde_Mes, QStringLiteral("3"));
                log.clear();
                e->BtnInPacote->click();
                EXPECT_EQ(log.texts().value(0),
                          QStringLiteral("A quantidade de exames que podem ser realizados por mês, multiplicada pelos "
                                         "meses do pacote não pode ser diferente da quantidade total de exames."));
                escreve(e->DBEdQtde_Mes, QStringLiteral("2"));
                e->BtnInPacote->click();
                EXPECT_EQ(e->BtnInPacote->text(), QStringLiteral("&Incluir"));
                // The saved package shows when it was registered.
                EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d/\\d{4}"))
                                .match(e->EdDta_CadPacote->text())
                                .hasMatch())
                    << e->EdDta_CadPacote->text().toStdString();
                captura(e, kPasta, "06-exames-complementares-pacote");
                e->BtnFechar->click();
                return e->result();
            };
            resposta = noExCompl;
            k->BtnExCompl->click();
            // Has to be set anew, since the exam window's handler left a laboratory search in
            // resposta.
            resposta = [&](QDialog* x) {
                auto* p = dynamic_cast<TFrmCadCli_ExMedPrePago*>(x);
                if (!p)
                    return int(mrCancel);
                prePagoVisto = true;
                // The contract has no package yet, so there is nothing to replace with a new one;
                // the button is enabled when the window is opened again after saving.
                EXPECT_FALSE(p->BtnNovoPacote->isEnabled());
                escreve(p->DBEdQtde_ExMedPrePago, QStringLiteral("12"));
                escreve(p->DBEdQtde_Mes, QStringLiteral("1"));
                p->DtpDta_IniVigencia->setFocus();
                QFocusEvent entra(QEvent::FocusIn);
                QCoreApplication::sendEvent(p->DtpDta_IniVigencia, &entra);
                // setSelectedDate does not emit clicked, which a user's choice in the calendar
                // would, so the signal is emitted as well.
                p->DtpDta_IniVigencia->calendarWidget()->setSelectedDate(QDate(2026, 3, 15));
                Q_EMIT p->DtpDta_IniVigencia->calendarWidget()->clicked(QDate(2026, 3, 15));
                // The end is worked out from the start: twelve months from 15 March 2026, less a
                // day, is 14 March 2027.
                EXPECT_EQ(p->CdsCli_ExMedPrePago->FieldByName(QStringLiteral("Dta_FinVigencia"))->AsDate(),
                          QDate(2027, 3, 14));
                captura(p, kPasta, "07-exames-medicos-pre-pagos");
                confirma(p, p->Painel.BtnOk);
                return p->result();
            };
            k->BtnExMedPrePago->click();
            // Looking at the stored package, locked, and leaving it: the
            // contract form still takes what is typed into it.
            resposta = [&](QDialog* x) {
                auto* p = dynamic_cast<TFrmCadCli_ExMedPrePago*>(x);
                if (!p)
                    return int(mrCancel);
                EXPECT_TRUE(p->BtnNovoPacote->isEnabled());
                p->Painel.BtnCancelar->click();
                return p->result();
            };
            k->BtnExMedPrePago->click();
            // The contract's dataset outlives the package window, so no change handler may remain
            // on this field after that window has closed.
            EXPECT_FALSE(k->Contrato()->FieldByName(QStringLiteral("Qtde_ExMedPrePago"))->OnChange);
            escreve(k->DBEdVlr_Consulta, QStringLiteral("55"));
            EXPECT_TRUE(k->Contrato()->IsEditing());
            EXPECT_EQ(k->Contrato()->FieldByName(QStringLiteral("Vlr_Consulta"))->AsFloat(), 55.0);
            resposta = {};
            // Leaves without saving, so the 55 typed above is dropped. The package is not lost
            // with it: its quantity is still found in Cli_Contratos at the end, as confirming the
            // package window had already stored it.
            k->Painel.BtnCancelar->click();
            return k->result();
        };
        listas->Contratos.BtnEditar->click();
        resposta = {};
        f->BtnCancelar->click();
        return f->result();
    };
    resposta = noCliente;
    // The handler is the one used for including; the button passed as sender makes it open the
    // client found for editing.
    Guard([&] { frm->BtnIncluirClick(frm->BtnEditar); });
    EXPECT_TRUE(exComplVisto);
    EXPECT_TRUE(prePagoVisto);

    // COALESCE keeps every position filled, since concat_ws would skip a null and shift the rest.
    // The first exam has the laboratory as default, its price of 25.00 and 24 exams at 2 a month;
    // the second has the same laboratory at 18.50, with no default and no package, hence the zeros
    // and the LEFT JOIN.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT string_agg(concat_ws('|', CE.ID_Exame, COALESCE(CE.ID_ForPadrao, 0),"
                                      " EF.ID_Fornecedor, EF.Vlr_Venda, COALESCE(CE.Qtde_ExComplPrePago, 0),"
                                      " COALESCE(PP.Qtde_Mes, 0)), ',' ORDER BY CE.ID_Exame)"
                                      " FROM Cli_ContrExCompl CE"
                                      " JOIN Cli_ExComplFor EF ON EF.ID_Contrato = CE.ID_Contrato AND EF.ID_Exame = CE.ID_Exame"
                                      " LEFT JOIN Cli_ExComplPrePago PP ON PP.ID_Contrato = CE.ID_Contrato"
                                      " AND PP.ID_Exame = CE.ID_Exame WHERE CE.ID_Contrato = %1")
                           .arg(kContrato))
                  .toString(),
              QStringLiteral("990391|%1|%1|25.00|24|2,990392|0|%1|18.50|0|0").arg(laboratorio));
    // Checks the prepaid package as stored: 12 exams, a term of 12 and 1 a month. The last date
    // closes the first month, from 15 March to 14 April 2026, by the same less-a-day count as the
    // end of the term.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('|', CC.Qtde_ExMedPrePago, PP.Vigencia, PP.Qtde_Mes,"
                                      " PP.Dta_IniVigencia, PP.Dta_FinVigencia, PP.Dta_FinMes) FROM Cli_Contratos CC"
                                      " JOIN Cli_ExMedPrePago PP ON PP.ID_Contrato = CC.ID_Contrato"
                                      " WHERE CC.ID_Contrato = %1")
                           .arg(kContrato))
                  .toString(),
              QStringLiteral("12|12|1|2026-03-15|2027-03-14|2026-04-14"));
}

} // namespace
