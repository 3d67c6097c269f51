// From the main window's consulting room (module 53) into the forms it
// opens: "Editar Funcionário" opens the employee record on the row's
// employee in the attendance's context (a partner's: 3); the tab
// "Prontuário Digitalizado" lists the patient's pages and opens one; a
// history double click opens the attendance record on the history's row.
// And the attendance record's tab "Pront. Digitalizado" reached through
// "Atender Paciente": a new page while the attendance is changed (saved
// first), named after the attendance, two pages withdrawn at once with
// their files kept in the store.

#include "../config/PercursoTestSupport.h"
#include "FuncionarioClinicaSupport.h"
#include "PercursoClinicaSupport.h"

#include "clients/UDoctos_Anexo.h"
#include "clinic/UAtendimentos.h"
#include "clinic/UConsultorio.h"
#include "employees/UCadFuncionarios.h"
#include "employees/UPront_Anexo.h"

#include "core/MainWindowState.h"
#include "core/UControlesCadastro.h"
#include "core/UFuncoes.h"
#include "platform/data/Field.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/TagHint.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <utility>

using namespace vemo;
using namespace vemo::test;

namespace {

// These tests drive the main window into the consulting room and, from there, into the employee,
// page and attendance forms. The fixture seeds people, attendances and pages; noConsultorio then
// logs in, opens the room and hands it to a test body, which opens further modal forms through
// nested ModalScope handlers. Each handler sets a flag when its form appears, and the flag is
// checked after the click, so a form that never opened fails the test. The tests share one seeded
// database, and the second withdraws a page that the first expects to find, so in a single process
// they must run in the order written.
constexpr int kChefe = 971001;
constexpr int kMedico = 971002;
constexpr int kCliente = 971010;
constexpr int kParceiro = 971011;
constexpr int kFuncionario = 971020;
constexpr int kFuncionario2 = 971021;
constexpr int kFuncParceiro = 971022;
// Today's attendances: the client's two employees, the partner's employee;
// the first employee's of yesterday.
constexpr int kA1 = 971101, kA2 = 971102, kA3 = 971103, kA4 = 971104;
// Pages: the first employee's (one withdrawn, one at the partner), the second's.
constexpr int kPagina = 971301, kRetirada = 971302, kNoParceiro = 971303, kPagina2 = 971311;
// Used both to create the supervisor in SetUp and to log in from noConsultorio, so the two must
// stay the same.
const QString kSenha = QStringLiteral("Ch3fe");

// Holds the seed data and the helpers shared by both tests. A test body never opens the room
// itself: it passes a function to noConsultorio, which closes the room after that function
// returns.
class ConsultorioFichas : public PercursoClinica {
protected:
    void SetUp() override
    {
        PercursoClinica::SetUp();
        static bool feito = false;
        // The base SetUp runs before every test, but the rows below go in once per process:
        // exchange returns false the first time and true afterwards. Without this the second test
        // would insert the same fixed ids again. It also means that changes made by one test are
        // seen by the next.
        if (std::exchange(feito, true))
            return;
        fCriaSupervisor(kChefe, QStringLiteral("Sônia Chefe"), QStringLiteral("sonia71"), kSenha);
        sql(QStringLiteral("UPDATE Pessoas SET Empresa = 1 WHERE ID_Pessoa = 1"));
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Status) VALUES (%1, 'Dra. Ana Lima', 0)").arg(kMedico));
        // The codes 4481 and 4482 are separate from the person ids; the first test expects 4481,
        // not 971010, in the attendance record's company field.
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Cod_Cliente, Tipo_Pessoa, Cliente, Parceiro, Status)"
                           " VALUES (%1, 'Fundição Fichas', 4481, 1, 1, 0, 0), (%2, 'Parceira Fichas', 4482, 1, 0, 1, 0)")
                .arg(kCliente)
                .arg(kParceiro));
        // The last argument is the id modulo 1000, so 971020 gives 20, 971021 gives 21 and 971022
        // gives 22.
        for (const auto& [id, cliente, nome] : {std::tuple{kFuncionario, kCliente, "Rita Fichas"},
                                                std::tuple{kFuncionario2, kCliente, "Otto Fichas"},
                                                std::tuple{kFuncParceiro, kParceiro, "Caio Fichas"}})
            fFuncionarioClinica(id, cliente, QString::fromUtf8(nome), id % 1000);
        // The first employee at the partner too, for a page of another company.
        fFuncionarioClinica(kFuncionario, kParceiro, QStringLiteral("Rita Fichas"), 77);
        // The field dias is subtracted from CURRENT_DATE, so kA4 with 1 falls on yesterday and
        // belongs to the history, while the three rows with 0 form today's queue. Only kA3 has 2
        // in the Atendimento column, along with the partner as its client.
        const struct {
            int id, cliente, funcionario, atendimento;
            const char* senha;
            const char* hora;
            int dias;
        } atendimentos[] = {
            {kA1, kCliente, kFuncionario, 0, "10", "08:00", 0},
            {kA2, kCliente, kFuncionario2, 0, "11", "08:10", 0},
            {kA3, kParceiro, kFuncParceiro, 2, "12", "08:20", 0},
            {kA4, kCliente, kFuncionario, 0, "13", "09:00", 1},
        };
        // Each arg call fills the lowest numbered marker still left, so the calls must follow the
        // order %1 to %8 and not the order of the struct's fields. Marker %7 occurs twice and one
        // call fills both, keeping the start and registration dates on the same day.
        for (const auto& a : atendimentos)
            sql(QStringLiteral("INSERT INTO Atendimentos (ID_Atendimento, ID_Empresa, ID_Cliente, ID_Funcionario,"
                               " Cod_Senha, Tipo_Exame, Atendimento, Tipo_UnidAtend, ID_UnidAtend, ID_Medico, ID_Local,"
                               " Dta_IniAtend, Status, Dta_Cad) VALUES (%1, 1, %2, %3, '%4', 3, %5, 0, 1, %6, 0,"
                               " (CURRENT_DATE - %7) + TIME '%8', 0, CURRENT_DATE - %7)")
                    .arg(a.id)
                    .arg(a.cliente)
                    .arg(a.funcionario)
                    .arg(QLatin1String(a.senha))
                    .arg(a.atendimento)
                    .arg(kMedico)
                    .arg(a.dias)
                    .arg(QLatin1String(a.hora)));
        // Two rows are there to be left out: kRetirada has status 2, and kNoParceiro belongs to
        // the same employee but to the partner. Listing the first employee's pages at kCliente
        // must therefore give kPagina alone.
        const struct {
            int id, cliente, funcionario, tipo, status;
            const char* descricao;
        } paginas[] = {
            {kPagina, kCliente, kFuncionario, 1, 0, "Ficha admissional"},
            {kRetirada, kCliente, kFuncionario, 6, 2, "Receita retirada"},
            {kNoParceiro, kParceiro, kFuncionario, 5, 0, "Anotação no parceiro"},
            {kPagina2, kCliente, kFuncionario2, 5, 0, "Anotações antigas"},
        };
        for (const auto& p : paginas)
            sql(QStringLiteral("INSERT INTO Pront_Anexo (ID_ProntAnexo, ID_Cliente, ID_Funcionario, Descricao, Dta_Docto,"
                               " Tipo_Docto, Extensao, Status) VALUES (%1, %2, %3, '%4', '2026-02-09', %5, 'pdf', %6)")
                    .arg(p.id)
                    .arg(p.cliente)
                    .arg(p.funcionario)
                    .arg(QString::fromUtf8(p.descricao))
                    .arg(p.tipo)
                    .arg(p.status));
    }

    // Walks the whole dataset and leaves it on its first row, so the caller's current row is lost.
    // Locate the wanted row again after calling this on a dataset whose position matters. An empty
    // dataset gives an empty list.
    static QList<int> ids(ClientDataSet* ds, const char* campo)
    {
        QList<int> r;
        for (ds->First(); !ds->Eof(); ds->Next())
            r << fInteiroCampo(ds, campo);
        ds->First();
        return r;
    }

    // Reads the headers from the model, so the titles come in model column order.
    static QStringList titulos(DBGrid* g)
    {
        QStringList r;
        for (int i = 0; i < g->model()->columnCount(); ++i)
            r << g->model()->headerData(i, Qt::Horizontal).toString();
        return r;
    }

    // The consulting room from the main window, the day's whole queue; fn
    // runs in it.
    void noConsultorio(const std::function<void(TFrmConsultorio&)>& fn)
    {
        RespostaLogin chefe{QStringLiteral("sonia71"), kSenha};
        auto frm = fIniciaPrograma(chefe);
        bool visto = false;
        // Handles dialogs while the entry is being opened. One that is not the consulting room is
        // cancelled, which leaves visto false and makes the check at the end fail with the logged
        // messages.
        ModalScope modal([&](QDialog* d) {
            auto* c = dynamic_cast<TFrmConsultorio*>(d);
            if (!c)
                return int(mrCancel);
            visto = true;
            c->CkbFiltrarTodos->click();
            // kA4 is missing because it is dated yesterday. The call leaves the queue on its first
            // row, so the test bodies locate their own row before acting.
            EXPECT_EQ(ids(c->Lista(), "ID_Atendimento"), (QList<int>{kA1, kA2, kA3}));
            fn(*c);
            c->close();
            return c->result();
        });
        fEscolheEntrada(*frm, frm->LvAtendimento, QStringLiteral("Consultório"));
        EXPECT_TRUE(visto) << log.texts().join(u'|').toStdString();
    }
};

// Goes through three ways out of one open room, moving the queue row between them. The order
// matters for the pages: their dataset must still be closed when the tab is first shown.
TEST_F(ConsultorioFichas, TheQueueOpensTheEmployeeRecordThePagesAndTheHistorysAttendance)
{
    noConsultorio([&](TFrmConsultorio& c) {
        ClientDataSet* l = c.Lista();
        // --- "Editar Funcionário": the row's employee, in the attendance's context ---
        Field* contexto = DM1->CdsClientes->FindField(QStringLiteral("Funcionario"));
        // A copy rather than a reference, so it keeps the tag from before the employee form
        // replaces it.
        const MainWindowState::TagHintHolder antes = mainWindowState().LbPesquisarPor;
        // One ordinary client row and one partner row: kA1 must give context 1 and kA3 context 3.
        const struct {
            int atendimento, cliente, funcionario, contexto;
        } fichas[] = {{kA1, kCliente, kFuncionario, 1}, {kA3, kParceiro, kFuncParceiro, 3}};
        for (const auto& caso : fichas) {
            SCOPED_TRACE(caso.atendimento);
            ASSERT_TRUE(l->Locate(QStringLiteral("ID_Atendimento"), caso.atendimento));
            bool ficha = false;
            ModalScope cadastro([&](QDialog* d) {
                auto* func = dynamic_cast<TFrmCadFuncionarios*>(d);
                if (!func)
                    return int(mrCancel);
                ficha = true;
                EXPECT_EQ(fInteiroCampo(DM1->CdsFuncionarios, "ID_Pessoa"), caso.funcionario);
                // These values can only be checked in here, while the form is open; after it
                // closes the tag must be back to its earlier value and the context to 0.
                EXPECT_EQ(mainWindowState().LbPesquisarPor.Tag, caso.cliente);
                Field* f = DM1->CdsClientes->FindField(QStringLiteral("Funcionario"));
                // A missing field becomes -1, which matches neither expected context, so the check
                // fails instead of dereferencing null.
                EXPECT_EQ(f ? f->Tag() : -1, caso.contexto);
                func->BtnCancelar->click();
                return func->result();
            });
            log.clear();
            // The signal is emitted directly in place of a mouse click on the link. The form opens
            // and closes within this call, which is why ficha can be read on the next line.
            Q_EMIT c.LbEdFuncionario->linkActivated(QStringLiteral("#"));
            EXPECT_TRUE(ficha) << log.texts().join(u'|').toStdString();
            EXPECT_EQ(mainWindowState().LbPesquisarPor.Tag, antes.Tag) << "the main window's client put back";
            contexto = DM1->CdsClientes->FindField(QStringLiteral("Funcionario"));
            // After the form closes, a missing field and a tag of 0 are both accepted as no
            // context.
            EXPECT_EQ(contexto ? contexto->Tag() : 0, 0);
        }

        // --- "Prontuário Digitalizado": the patient's pages at the row's client ---
        ASSERT_TRUE(l->Locate(QStringLiteral("ID_Atendimento"), kA1));
        EXPECT_FALSE(c.CdsPront_Anexo->Active()) << "read when its tab shows";
        c.PgcHistorico->setCurrentWidget(c.TabShtProntuario);
        // Both kRetirada, for its status, and kNoParceiro, for its client, must be absent.
        EXPECT_EQ(ids(c.CdsPront_Anexo, "ID_ProntAnexo"), QList<int>{kPagina});
        EXPECT_EQ(titulos(c.DBGridPront_Anexo), (QStringList{"Descrição", "Data", "Tipo", "Visualizar"}));
        // Column 2 is "Tipo"; the stored type 1 must appear as its text.
        EXPECT_EQ(c.DBGridPront_Anexo->model()->index(0, 2).data().toString(), QStringLiteral("Ficha Clínica"));
        // Only the queue row moves here. The tab stays in front, and the pages must follow the new
        // row by themselves.
        ASSERT_TRUE(l->Locate(QStringLiteral("ID_Atendimento"), kA2));
        EXPECT_EQ(ids(c.CdsPront_Anexo, "ID_ProntAnexo"), QList<int>{kPagina2}) << "another patient's pages";
        bool pagina = false;
        {
            ModalScope anexo([&](QDialog* d) {
                auto* p = dynamic_cast<TFrmPront_Anexo*>(d);
                if (!p)
                    return int(mrCancel);
                pagina = true;
                // The page form works on the room's own dataset, so it shows that dataset's
                // current row, which ids has just left on the first and only page.
                EXPECT_EQ(p->DsPront_Anexo->DataSet(), c.CdsPront_Anexo);
                EXPECT_EQ(p->DBEdDescricao->text(), QStringLiteral("Anotações antigas"));
                EXPECT_EQ(p->DBEdID_ProntAnexo->text(), QString::number(kPagina2));
                p->Painel.BtnCancelar->click();
                return p->result();
            });
            Q_EMIT c.DBGridPront_Anexo->dblClicked();
        }
        EXPECT_TRUE(pagina) << log.texts().join(u'|').toStdString();

        // --- A double click on the history: the record on the history's row ---
        ASSERT_TRUE(l->Locate(QStringLiteral("ID_Atendimento"), kA1));
        c.PgcHistorico->setCurrentWidget(c.TabShtHistorico);
        // The history of kA1's employee holds yesterday's kA4 but not kA1 itself.
        ASSERT_EQ(ids(c.CdsAtendimentosHist, "ID_Atendimento"), QList<int>{kA4});
        bool registro = false;
        {
            ModalScope atendimento([&](QDialog* d) {
                auto* a = dynamic_cast<TFrmAtendimentos*>(d);
                if (!a)
                    return int(mrCancel);
                registro = true;
                EXPECT_EQ(a->DsAtendimentos->DataSet(), c.CdsAtendimentosHist);
                EXPECT_EQ(Tag(a->LbFuncionario), 2);
                EXPECT_EQ(fInteiroCampo(a->Atendimento(), "ID_Atendimento"), kA4);
                EXPECT_EQ(a->EdNome_Empresa->text(), QStringLiteral("Fundição Fichas"));
                EXPECT_EQ(a->EdID_Empresa->text(), QStringLiteral("4481"));
                EXPECT_EQ(a->EdNome_Funcionario->text(), QStringLiteral("Rita Fichas"));
                // The answer is set before the click because a question raised by the click has to
                // be answered while the click is still running.
                log.answer(mbYes);
                a->BtnCancelar->click();
                return a->result();
            });
            Q_EMIT c.DBGridHistorico->dblClicked();
        }
        EXPECT_TRUE(registro) << log.texts().join(u'|').toStdString();
    });
}

// Everything on the tab happens in naAba, run from inside the attendance record's modal handler.
// The database and the stored files are checked only after the record and the room have closed.
TEST_F(ConsultorioFichas, TheRecordsDigitisedTabAddsAPageOfTheAttendanceAndWithdrawsTwoKeepingTheirFiles)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("pagina.pdf"));
    {
        // The inner block closes the file, so its 205 bytes are on disk before the path is sent.
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("%PDF-") + QByteArray(200, 'x'));
    }
    // Declared out here because the ids are needed after the dialogs have closed; naAba fills it
    // by reference.
    QList<int> retiradas;
    // In the record opened on the queue row: its digitised tab.
    const auto naAba = [&](TFrmAtendimentos* a) {
        TListaDoctos_Anexo* lista = a->ListaPront_Anexo;
        // A failed ASSERT leaves only this lambda, and the handler that called it still closes the
        // record. The size check on retiradas near the end stops the test in that case.
        ASSERT_NE(lista, nullptr);
        // Made visible by hand before it is selected, so the test does not depend on what decides
        // whether the tab is shown.
        a->PgcAtendimento->setTabVisible(a->PgcAtendimento->indexOf(a->TabShtPont_Anexo), true);
        a->PgcAtendimento->setCurrentWidget(a->TabShtPont_Anexo);
        ClientDataSet* ds = lista->CdsDoctos_Anexo;
        // kPagina2 was seeded without an attendance and is still listed, so the list is not
        // limited to pages of the open attendance.
        EXPECT_EQ(ids(ds, "ID_ProntAnexo"), QList<int>{kPagina2});
        EXPECT_EQ(titulos(lista->Grid), (QStringList{"Descrição", "Data", "Tipo", "Arquivo", "Cadastro", "Hora"}));

        // "&Incluir" while the attendance is changed: saved first, then the new page.
        digita(a->DBEdCod_Senha, QStringLiteral("55"));
        // Needed for the next step: the question about saving is expected only because the record
        // has a pending change, from 11 to 55.
        ASSERT_TRUE(a->Atendimento()->IsEditing());
        bool nova = false;
        {
            ModalScope anexo([&](QDialog* d2) {
                auto* p = dynamic_cast<TFrmPront_Anexo*>(d2);
                if (!p)
                    return int(mrCancel);
                nova = true;
                ClientDataSet* linha = p->DsPront_Anexo->DataSet();
                // The new row must already carry the attendance, client and employee before
                // anything is typed.
                EXPECT_EQ(fInteiroCampo(linha, "ID_Atendimento"), kA2);
                EXPECT_EQ(fInteiroCampo(linha, "ID_Cliente"), kCliente);
                EXPECT_EQ(fInteiroCampo(linha, "ID_Funcionario"), kFuncionario2);
                EXPECT_EQ(fInteiroCampo(linha, "Orig_Registro", -1), 0);
                EXPECT_EQ(p->DBEdID_Atendimento->text(), QString::number(kA2));
                p->DBEdDescricao->setFocus();
                QTest::keyClicks(p->DBEdDescricao, QStringLiteral("Audiometria do dia"));
                calendario(p->DtpDta_Docto, QDate::currentDate());
                // The index counts from zero, so 2 is the third option, which the row count below
                // expects to be stored as Tipo_Docto 3.
                p->DBRgpTipo_Documento->findChildren<QRadioButton*>().at(2)->click();
                p->Painel.BtnOk->click();
                EXPECT_EQ(p->result(), mrOk) << log.texts().join(u'|').toStdString();
                return p->result();
            });
            log.clear();
            // Set before the click, since the save question and the page form both run inside it.
            log.answer(mbYes);
            lista->BtnIncluir->click();
        }
        EXPECT_TRUE(nova);
        // Stops here when nothing was logged, because first must not be called on an empty list.
        ASSERT_FALSE(log.texts().isEmpty());
        EXPECT_EQ(log.texts().first(), QStringLiteral("Deseja salvar (Gravar) as informações e prosseguir?"));
        EXPECT_FALSE(a->Atendimento()->IsEditing());
        // Read from the table and not from the form's dataset, to prove that the change was really
        // written before the page was added.
        EXPECT_EQ(valorSql(QStringLiteral("SELECT Cod_Senha FROM Atendimentos WHERE ID_Atendimento = %1").arg(kA2))
                      .toString(),
                  QStringLiteral("55"));
        EXPECT_EQ(linhas(QStringLiteral("Pront_Anexo"),
                         QStringLiteral("ID_Atendimento = %1 AND ID_Cliente = %2 AND ID_Funcionario = %3"
                                        " AND Orig_Registro = 0 AND Status = 0 AND Tipo_Docto = 3"
                                        " AND Descricao = 'Audiometria do dia'")
                             .arg(kA2)
                             .arg(kCliente)
                             .arg(kFuncionario2)),
                  1);

        // Both pages get a file, then both are withdrawn at once.
        retiradas = ids(ds, "ID_ProntAnexo");
        EXPECT_EQ(retiradas.size(), 2);
        for (const int id : retiradas) {
            // pEnviaArquivo receives only the path, so the page it applies to is chosen by the
            // current row.
            ASSERT_TRUE(ds->Locate(QStringLiteral("ID_ProntAnexo"), id));
            log.clear();
            Guard([&] { lista->pEnviaArquivo(pdf); });
            EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
        }
        lista->Grid->SelectAll();
        ASSERT_EQ(lista->Grid->SelectedCount(), 2);
        log.clear();
        log.answer(mbYes);
        lista->BtnExcluir->click();
        // Comparing the whole log proves there was one question for both rows, not one for each.
        EXPECT_EQ(log.texts(),
                  QStringList{QStringLiteral("Deseja realmente excluir ( Deletar ) os 2 registros selecionados ?")});
        // The withdrawn pages leave the list, although their rows stay in the table with status 2,
        // as checked at the end.
        EXPECT_EQ(ds->RecordCount(), 0);
};
    noConsultorio([&](TFrmConsultorio& c) {
        ASSERT_TRUE(c.Lista()->Locate(QStringLiteral("ID_Atendimento"), kA2));
        bool registro = false;
        // Stays in force while naAba runs, which adds its own handler for the page form opened
        // from this record.
        ModalScope atendimento([&](QDialog* d) {
            auto* a = dynamic_cast<TFrmAtendimentos*>(d);
            if (!a)
                return int(mrCancel);
            registro = true;
            naAba(a);
            log.answer(mbYes);
            a->BtnCancelar->click();
            return a->result();
        });
        c.BtnAtender->click();
        EXPECT_TRUE(registro) << log.texts().join(u'|').toStdString();
    });
    ASSERT_EQ(retiradas.size(), 2);
    // The folder is named after the employee and each file after its page, so the seeded page is
    // expected at ID_Func971021/Prontuario_Anexo/971311.pdf.
    const QString pasta = vemo::testing::TestServer::shared().dataDir()
                          + QStringLiteral("/files/Funcionarios/ID_Func%1/Prontuario_Anexo/").arg(kFuncionario2);
    for (const int id : retiradas) {
        SCOPED_TRACE(id);
        EXPECT_EQ(valorSql(QStringLiteral("SELECT Status FROM Pront_Anexo WHERE ID_ProntAnexo = %1").arg(id)).toInt(), 2);
        EXPECT_TRUE(QFile::exists(pasta + QStringLiteral("%1.pdf").arg(id)));
    }
}

} // namespace
