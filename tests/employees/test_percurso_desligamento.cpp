// The batch dismissal and the eSocial pending-events panel, from the main
// window as a user goes: the client record's "Desligamento" button (a CIPA
// member left out and named), three employees chosen, one of them with a
// date of its own, the batch sent; then
// the panel from the eSocial list, with batches and answers as the
// transmission component leaves them: a search, a batch document opened, an
// event opened in the editor and an errored one resent (its row turns
// maroon).

#include "../config/PercursoTestSupport.h"

#include "clients/Clientes.h"
#include "clients/UCadClientes.h"
#include "clients/UCliListas.h"
#include "employees/Funcionarios.h"
#include "employees/UCadFunc_Desligamento.h"
#include "employees/UeSocial_Eventos.h"
#include "employees/UeSocial_Painel.h"

#include "platform/ui/DBGrid.h"

#include <QDateEdit>
#include <QKeyEvent>
#include <QTabWidget>

using namespace vemo;
using namespace vemo::test;

namespace {

// The keys of the seeded rows start from these numbers: employees are kCliente + 10 to + 13, while
// answers, batch and events use literals from 953201 to 953502. The same literals come back in
// TearDown and in the test.
constexpr int kChefe = 953001;
constexpr int kCliente = 953100;
constexpr int kContrato = 953101;
const QString kSenha = QStringLiteral("Ch3fe");
const char* const kPasta = "50";

// SetUp prepares two independent halves for one client: four admissions for the batch dismissal,
// and a batch with answered and unanswered events for the panel. The employees are shared, but the
// events are written by hand and do not come from the dismissal.
class PercursoDesligamento : public CadastrosServidor {
protected:
    static void SetUpTestSuite()
    {
        CadastrosServidor::SetUpTestSuite();
        clients::registraForms();
        employees::registraForms();
    }

    void SetUp() override
    {
        CadastrosServidor::SetUp();
        fCriaSupervisor(kChefe, QStringLiteral("Sônia Chefe"), QStringLiteral("sonia50"), kSenha);
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Fantasia, Tipo_Pessoa, Nro_Docto, Cliente, Status)"
                           " VALUES (%1, 'Transportes Serra Azul Ltda', 'Serra Azul', 1, '11444777000161', 1, 0)")
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO Cli_Contratos (ID_Contrato, ID_Cliente, ID_Empresa) VALUES (%1, %2, 1)")
                .arg(kContrato)
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO Cli_AD (ID_Cliente, ID_Contrato, eSocial, Atendimento) VALUES (%1, %2, 0, 0)")
                .arg(kCliente)
                .arg(kContrato));
        const char* const nomes[] = {"Alice Motorista", "Bento Ajudante", "Cida Conferente", "Dário Mecânico"};
        // The ids run from 953110 for Alice to 953113 for Dário. The same number serves as person,
        // employee and admission key, which is why %2 fills two columns in the inserts below and
        // admissao() can be called with an employee's id.
        for (int i = 0; i < 4; ++i) {
            const int id = kCliente + 10 + i;
            sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Nro_Docto, Funcionario, Status)"
                               " VALUES (%1, '%2', 0, '52998224725', 1, 0)")
                    .arg(id)
                    .arg(QString::fromUtf8(nomes[i])));
            sql(QStringLiteral("INSERT INTO Cli_Funcionarios (ID_Cliente, ID_Funcionario, Cod_Funcionario, Nome_Funcionario,"
                               " CPF, Cliente, Status, Vinculo, ID_Admissao) VALUES (%1, %2, %3, '%4', '52998224725',"
                               " 1, 0, 0, %2)")
                    .arg(kCliente)
                    .arg(id)
                    .arg(i + 1)
                    .arg(QString::fromUtf8(nomes[i])));
            // In PostgreSQL a date minus an integer counts days, so the admissions began 400 days
            // ago, well before both dismissal dates used in the test.
            sql(QStringLiteral("INSERT INTO Func_Admissoes (ID_Cliente, ID_Funcionario, ID_Admissao, Dta_Admissao, Status,"
                               " Matricula) VALUES (%1, %2, %2, CURRENT_DATE - 400, 0, 'MT-%3')")
                    .arg(kCliente)
                    .arg(id)
                    .arg(i + 1));
        }
        // Dário is an elected CIPA member: his dismissal is not authorised.
        sql(QStringLiteral("INSERT INTO Func_Estabilidade (ID_Admissao, ID_Estabilidade, ID_TipoEstabilidade,"
                           " Dsc_TipoEstabilidade, Dta_Inicio, Dta_Final, MembroCIPA, Status, AutDemissional)"
                           " VALUES (%1, 953150, 2, 'Membro da CIPA', CURRENT_DATE - 30, CURRENT_DATE + 300, 2, 0, 1)")
                .arg(kCliente + 13));
        // The transmission component's batches and answers for the client.
        sql(QStringLiteral("INSERT INTO eSocial_TabResposta (ID_TabResposta, Tipo, cdResposta, descResposta) VALUES"
                           " (953501, 2, 301, 'Lote processado com advertências'),"
                           " (953502, 3, 543, 'Data de início do afastamento inválida')"));
        // Generated today, so it falls within the panel's default period, which starts two months
        // back. convert_to stores the documents as UTF-8 bytes, and the test expects to read the
        // first one back unchanged.
        sql(QStringLiteral("INSERT INTO eSocial_Lotes (ID_LoteEvento, protocoloEnvio, dtGeracao, hrGeracao, ID_Usu_Cad,"
                           " tpAmb, AppGeracao, dhRecepcao, ID_TabResposta, cdResposta, descResposta, Evento_XML,"
                           " Protocolo_XML, Retorno_XML) VALUES (953201, '1.2.202612.0000077', CURRENT_DATE, TIME '08:30',"
                           " %1, 2, 3, LOCALTIMESTAMP(0), 953501, 301, 'Lote processado com advertências',"
                           " convert_to('<eSocial><lote>77</lote></eSocial>', 'UTF8'),"
                           " convert_to('<protocolo>77</protocolo>', 'UTF8'),"
                           " convert_to('<retorno>543</retorno>', 'UTF8'))")
                .arg(kChefe));
        // One event for each of the three employees without stability. 953301 carries the error
        // answer 543 and Status 5, 953302 is in the same batch without an answer, and 953303 has
        // no batch at all, which the XML cell test relies on.
        sql(QStringLiteral("INSERT INTO eSocial_Eventos (ID_EveSocial, codEvento, tpOperacao, Status, Situacao, ID_Cliente,"
                           " ID_Funcionario, ID_Registro, ID_LoteEvento, ID_TabResposta, Id, cdRespostaEvento,"
                           " descRespostaEvento) VALUES"
                           " (953301, 2230, 1, 5, 1, %1, %2, 953900, 953201, 953502,"
                           " 'ID1114447770001612026121508300000001', 543, 'Data de início do afastamento inválida'),"
                           " (953302, 2240, 1, 6, 1, %1, %3, 953901, 953201, NULL,"
                           " 'ID1114447770001612026121508300000002', NULL, NULL),"
                           " (953303, 2240, 1, 1, 1, %1, %4, 953902, NULL, NULL, NULL, NULL, NULL)")
                .arg(kCliente)
                .arg(kCliente + 10)
                .arg(kCliente + 11)
                .arg(kCliente + 12));
    }

    // Events go first because they name the batch and an answer, then the batch, which names the
    // other answer, then the answers themselves. The base follows, the reverse of SetUp.
    void TearDown() override
    {
        sql(QStringLiteral("DELETE FROM eSocial_Eventos WHERE ID_EveSocial BETWEEN 953300 AND 953399"));
        sql(QStringLiteral("DELETE FROM eSocial_Lotes WHERE ID_LoteEvento = 953201"));
        sql(QStringLiteral("DELETE FROM eSocial_TabResposta WHERE ID_TabResposta IN (953501, 953502)"));
        CadastrosServidor::TearDown();
    }

    // Gives "1|" and the dismissal date for an ended admission. concat_ws skips a null together
    // with its bar, so an admission without a dismissal date reads just "0".
    static QString admissao(int id)
    {
        return valorSql(QStringLiteral("SELECT concat_ws('|', Status, Dta_Demissao) FROM Func_Admissoes"
                                       " WHERE ID_Admissao = %1")
                            .arg(id))
            .toString();
    }

    // Locate makes the employee's row the current one, and the double click then acts on it. The
    // ASSERT needs this function to be void, and on failure it leaves the helper while the caller
    // goes on.
    static void escolhe(TFrmCadFunc_Desligamento& f, const QString& nome)
    {
        ASSERT_TRUE(f.CdsLista->Locate(QStringLiteral("Nome_Funcionario"), nome)) << nome.toStdString();
        Q_EMIT f.DBGridLista->dblClicked();
    }
};

// The dismissal runs in nested handlers, the client record and the batch form on top of it; the
// panel has a handler of its own. The flags visto and painel show that the forms really opened, as
// a handler that never runs would otherwise let its checks pass unnoticed.
TEST_F(PercursoDesligamento, ThreeEmployeesDismissedInABatchThenThePanelResendsAnErroredEvent)
{
    RespostaLogin chefe{QStringLiteral("sonia50"), kSenha, 1, QString(), nullptr, {}};
    auto frm = fIniciaPrograma(chefe);
    const QDate hoje = QDate::currentDate();
    // Bento's own date; it differs from the common one so that the result shows which of the two
    // was used.
    const QDate propria = hoje.addDays(-5);

    // --- The client record's "Desligamento" ---
    fEscolheEntrada(*frm, frm->LvCadastro, QStringLiteral("Clientes - Empresas"));
    frm->EdTextoPesquisa->setText(QStringLiteral("Transportes Serra Azul"));
    Guard([&] { frm->BtnPesquisaClick(); });
    ASSERT_EQ(dm.CdsClientes->RecordCount(), 1);
    bool visto = false;
    // Set before the client is opened at the end of this part, and it stays in place until the
    // test ends.
    ModalScope modal([&](QDialog* d) {
        auto* c = dynamic_cast<TFrmCadClientes*>(d);
        if (!c)
            return int(mrCancel);
        auto* l = c->findChild<clients::TListasCliente*>();
        // EXPECT followed by a return does the work of an ASSERT, which cannot be used in a lambda
        // that returns a value.
        EXPECT_NE(l, nullptr);
        if (!l)
            return int(mrCancel);
        l->PgcListas->setCurrentWidget(l->Funcionarios.Pagina);
        {
            // Lives in an inner block, so the batch form's handler is gone when the client record
            // is cancelled.
            ModalScope lote([&](QDialog* f) {
                auto* des = dynamic_cast<TFrmCadFunc_Desligamento*>(f);
                if (!des)
                    return int(mrCancel);
                visto = true;
                EXPECT_EQ(des->windowTitle(), QStringLiteral("Vemo® q5 - Desligamento de Funcionários em Lote"));
                EXPECT_EQ(des->CdsLista->RecordCount(), 3) << "the CIPA member is left out";
                EXPECT_FALSE(des->CdsLista->Locate(QStringLiteral("Nome_Funcionario"), QStringLiteral("Dário Mecânico")));
                // The log has not been cleared since the start, so it still holds the notice about
                // the employees left out, given before this handler took over.
                EXPECT_TRUE(log.texts().join(u'|').contains(
                    QStringLiteral("Funcionários dentro de um período de estabilidade não constam da lista")))
                    << log.texts().join(u'|').toStdString();
                EXPECT_TRUE(log.texts().join(u'|').contains(QStringLiteral("\n- Dário Mecânico")));
                EXPECT_FALSE(des->BtnDesligar->isVisible()) << "the first phase chooses";
                escolhe(*des, QStringLiteral("Alice Motorista"));
                escolhe(*des, QStringLiteral("Bento Ajudante"));
                escolhe(*des, QStringLiteral("Cida Conferente"));
                // The total is padded to seven digits: 3 is shown as 0000003.
                EXPECT_EQ(des->LbTotal->text(), QStringLiteral("Total de Funcionários: 0000003"));
                captura(des, kPasta, "01-desligamento-escolhidos");
                // The label's link leads from choosing to dismissing; its signal is emitted
                // directly in place of a mouse click on the text.
                Q_EMIT des->LbFase->linkActivated(QStringLiteral("#"));
                EXPECT_TRUE(des->SegundaFase());
                EXPECT_EQ(des->CdsSelecao->RecordCount(), 3);
                EXPECT_TRUE(des->BtnDesligar->isEnabled());
                // Bento's own date, typed in his row.
                EXPECT_TRUE(des->CdsSelecao->Locate(QStringLiteral("Nome_Funcionario"), QStringLiteral("Bento Ajudante")));
                // The dataset is edited as the grid would do it: SetText takes the date as typed,
                // day first, and Post keeps it in Bento's row.
                des->CdsSelecao->Edit();
                des->CdsSelecao->FieldByName(QStringLiteral("Dta_Desligamento"))
                    ->SetText(propria.toString(QStringLiteral("dd/MM/yyyy")));
                des->CdsSelecao->Post();
                // A date after the server's day is refused.
                des->DtpDesligamento->setDate(hoje.addDays(1));
                // Cleared so that the comparison two lines down sees this attempt alone.
                log.clear();
                des->BtnDesligar->click();
                // The whole list is compared: the refusal must be the single message, with no
                // confirmation question asked before it.
                EXPECT_EQ(log.texts(), QStringList{QStringLiteral("A data de desligamento não pode ser maior que a data do dia.")});
                // Back to a day that is accepted; with tomorrow still in the field the next click
                // would be refused too. Bento's row keeps its own date, as the final checks show.
                des->DtpDesligamento->setDate(hoje);
                captura(des, kPasta, "02-desligamento-datas");
                log.clear();
                // The confirmation is answered in advance, because the question comes up inside
                // the click.
                log.answer(mbYes); // "Deseja realmente realizar o desligamento destes funcionários?"
                des->BtnDesligar->click();
                EXPECT_EQ(des->result(), mrOk) << log.texts().join(u'|').toStdString();
                return des->result();
            });
            l->BtnDesligamento->click();
        }
        // Cancelling the client record does not take the dismissals back; they are read from the
        // table below.
        c->BtnCancelar->click();
        return c->result();
    });
    // The add handler is called with the edit button as its sender, which opens the client found
    // above.
    Guard([&] { frm->BtnIncluirClick(frm->BtnEditar); });
    ASSERT_TRUE(visto) << log.texts().join(u'|').toStdString();
    // Alice and Cida get the date of the form, Bento the one typed in his row, and Dário's
    // admission stays at Status 0 without a date.
    EXPECT_EQ(admissao(kCliente + 10), QStringLiteral("1|%1").arg(hoje.toString(Qt::ISODate)));
    EXPECT_EQ(admissao(kCliente + 11), QStringLiteral("1|%1").arg(propria.toString(Qt::ISODate)));
    EXPECT_EQ(admissao(kCliente + 12), QStringLiteral("1|%1").arg(hoje.toString(Qt::ISODate)));
    EXPECT_EQ(admissao(kCliente + 13), QStringLiteral("0")) << "in stability";

    // --- The eSocial panel ---
    UrlRecorder desktop;
    bool painel = false;
    ModalScope janela([&](QDialog* d) {
        auto* p = dynamic_cast<TFrmeSocial_Painel*>(d);
        if (!p)
            return int(mrCancel);
        painel = true;
        EXPECT_EQ(p->windowTitle(), QStringLiteral("Vemo® q5 - Painel de Pendências eSocial"));
        confereNaTela(p);
        EXPECT_EQ(p->DtpInicial->date(), hoje.addMonths(-2));
        EXPECT_FALSE(p->CmbRespostaLote->isEnabled());
        p->EdID_Cliente->setText(QString::number(kCliente));
        // setText does not emit editingFinished, and the client's name is filled in after that
        // signal.
        Q_EMIT p->EdID_Cliente->editingFinished();
        EXPECT_EQ(p->EdNome_Cliente->text(), QStringLiteral("Transportes Serra Azul Ltda - 11444777000161"));
        // An event answer chosen, then cleared with Delete: the search below is not narrowed by it.
        EXPECT_GT(p->CmbRespostaEvento->count(), 0);
        p->CmbRespostaEvento->setCurrentIndex(0);
        QKeyEvent apaga(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        // sendEvent delivers the key at once and straight to the combo, whether or not it has the
        // focus, so the index can be checked on the next line.
        QCoreApplication::sendEvent(p->CmbRespostaEvento, &apaga);
        EXPECT_EQ(p->CmbRespostaEvento->currentIndex(), -1);
        // The button works as a switch: this click searches, changes its caption and locks the
        // filters, and the click at the end of the handler unlocks them.
        p->BtnPesquisar->click();
        EXPECT_EQ(p->BtnPesquisar->text(), QStringLiteral("Nova Pesquisa"));
        EXPECT_FALSE(p->CmbEvento->isEnabled());
        // Three events, so the one without a batch is listed as well, although the panel also
        // filters by batch data.
        EXPECT_EQ(p->CdsEveSocial->RecordCount(), 3) << log.texts().join(u'|').toStdString();
        captura(p, kPasta, "03-painel-pesquisa");

        // The errored event's batch document.
        EXPECT_TRUE(p->CdsEveSocial->Locate(QStringLiteral("ID_EveSocial"), 953301));
        // The column is found by its field name, so the test does not depend on the order of the
        // grid's columns.
        const int xml = p->DBGridEveSocial->ColumnOf(QStringLiteral("visEvento_XML"));
        EXPECT_GE(xml, 0);
        EXPECT_EQ(p->DBGridEveSocial->model()->headerData(xml, Qt::Horizontal).toString(), QStringLiteral("XML Lote"));
        // The handler is given the column alone and takes the event from the current row, hence
        // the Locate before it.
        p->DBGridEveSocialCellClick(xml);
        EXPECT_EQ(desktop.urls.size(), 1);
        // A failed EXPECT does not stop the handler, so the list is checked again before its first
        // entry is read.
        if (!desktop.urls.isEmpty()) {
            QFile arquivo(desktop.urls[0].toLocalFile());
            // The file's name ends with the field's name without "vis", followed by the event's
            // key: Evento_XML and 953301.
            EXPECT_TRUE(arquivo.fileName().endsWith(QStringLiteral("Evento_XML953301.xml")));
            EXPECT_TRUE(arquivo.open(QIODevice::ReadOnly));
            EXPECT_EQ(arquivo.readAll(), QByteArray("<eSocial><lote>77</lote></eSocial>"));
        }
        // A row without a batch: its icon cell does nothing.
        EXPECT_TRUE(p->CdsEveSocial->Locate(QStringLiteral("ID_EveSocial"), 953303));
        p->DBGridEveSocialCellClick(xml);
        // Still the one address from the errored event, so nothing was opened for this row.
        EXPECT_EQ(desktop.urls.size(), 1);

        // The errored event resent through the editor: its row turns maroon.
        EXPECT_TRUE(p->CdsEveSocial->Locate(QStringLiteral("ID_EveSocial"), 953301));
        // The row number is kept so that the colour is compared on the same line before and after
        // the resending.
        const int linha = p->DBGridEveSocial->currentIndex().row();
        EXPECT_EQ(p->DBGridEveSocial->model()->index(linha, 0).data(Qt::ForegroundRole).value<QColor>(),
                  QColor(0xFF, 0, 0))
            << "an error reads red";
        {
            ModalScope editor([&](QDialog* e) {
                auto* ed = dynamic_cast<TFrmeSocial_Eventos*>(e);
                if (!ed)
                    return int(mrCancel);
                EXPECT_TRUE(ed->BtnReenviar->isEnabled());
                captura(ed, kPasta, "04-editor-evento");
                // Waiting before the click, since the question is asked while the button's handler
                // runs.
                log.answer(mbYes); // "Deseja realmente reenviar este evento?"
                ed->BtnReenviar->click();
                return ed->result();
            });
            Q_EMIT p->DBGridEveSocial->dblClicked();
        }
        // Status goes from 5 to 3 in the panel's own dataset, with its description, before a new
        // search is made.
        EXPECT_EQ(fInteiroCampo(p->CdsEveSocial, "Status"), 3) << log.texts().join(u'|').toStdString();
        EXPECT_EQ(p->CdsEveSocial->FieldByName(QStringLiteral("Dsc_Status"))->AsString(), QStringLiteral("Reenviar"));
        EXPECT_EQ(p->DBGridEveSocial->model()->index(linha, 0).data(Qt::ForegroundRole).value<QColor>(),
                  QColor(0x80, 0, 0))
            << "maroon without a new search";
        captura(p, kPasta, "05-painel-reenviado");
        p->BtnPesquisar->click();
        EXPECT_EQ(p->BtnPesquisar->text(), QStringLiteral("Pesquisar"));
        EXPECT_TRUE(p->CmbEvento->isEnabled());
        return int(mrCancel);
    });
    // Opens the panel from the main window's list; the handler above plays it and has finished
    // when this line returns.
    fEscolheEntrada(*frm, frm->LveSocial, QStringLiteral("Painel de Pendências"));
    ASSERT_TRUE(painel) << log.texts().join(u'|').toStdString();
    // Read from the table, to show that the resending was saved and not just displayed in the
    // panel.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Status FROM eSocial_Eventos WHERE ID_EveSocial = 953301")).toInt(), 3);
}

} // namespace
