// Releasing an attendance's ASO and keeping its eSocial rows, as a user goes
// from the main window with eSocial on for the provider and the client and
// the company's settings at "Libera e Imprime": the release refused without
// an examining doctor; with one the release dialog in the button's mode,
// "Apto" confirmed, the tab then offering "Excluir Data Atestado" and the
// ASO printing the fitness mark and the date; the eSocial tab's S-2220 and
// S-2221 rows made through the event editor and linked to the attendance
// (a cancelled editor links nothing); a dismissal exam released dismisses
// the employee's admission (pictures in VEMO_CAPTURAS).

#include "PercursoImpressoesSupport.h"

#include "clinic/UAtend_LiberarASO.h"
#include "employees/UeSocial_Eventos.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/TagHint.h"

#include <QRadioButton>
#include <QScopeGuard>

#include <utility>

using namespace vemo;
using namespace vemo::test;

namespace {

constexpr int kChefe = 956601;
constexpr int kMedico = 956602;
constexpr int kCliente = 956610;
constexpr int kContrato = 956611;
constexpr int kAmbiente = 956612;
constexpr int kCargo = 956613;
constexpr int kFuncionario = 956621; // and the next two
constexpr int kAdmissao = 956631;    // and the next two
constexpr int kSemMedico = 956701;  // periodic, open, no examining doctor
constexpr int kPeriodico = 956702;  // periodic, open, with the doctor
constexpr int kDemissional = 956703; // dismissal exam, open, with the doctor
const QString kSenha = QStringLiteral("Ch3fe");

class PercursoLiberacao : public PercursoImpressoes {
protected:
    PercursoLiberacao()
        : PercursoImpressoes("55", QStringLiteral("rosana"), kSenha, QStringLiteral("Transportes Serra"))
    {
    }

    void SetUp() override
    {
        PercursoImpressoes::SetUp();
        sql(QStringLiteral("UPDATE Vemo_Cfg SET ASO_ExSemRes = 2, ASO_ExAlt = 2, gerEveSocial = 0 WHERE ID_Empresa = 1"));
        static bool feito = false;
        if (std::exchange(feito, true))
            return;
        fCriaSupervisor(kChefe, QStringLiteral("Rosana Chefe"), QStringLiteral("rosana"), kSenha);
        fUnidadeComMedico(kMedico, QStringLiteral("Otávio Ramos"), QStringLiteral("54321"), QStringLiteral("SP"));
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Fantasia, Tipo_Pessoa, Nro_Docto, Endereco, End_Nro,"
                           " Cod_Municipio, UF, Cep, Cliente, Status) VALUES (%1, 'Transportes Serra Ltda', 'Serra', 1,"
                           " '11444777000161', 'Rodovia Norte', '900', 3550308, 'SP', '01310100', 1, 0)")
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO Cli_Contratos (ID_Contrato, ID_Cliente, ID_Empresa, Status) VALUES (%1, %2, 1, 0)")
                .arg(kContrato)
                .arg(kCliente));
        // The client transmits eSocial events.
        sql(QStringLiteral("INSERT INTO Cli_AD (ID_Cliente, ID_Contrato, ID_MapRisco, eSocial, Atendimento) VALUES"
                           " (%1, %2, 1, 0, 0)")
                .arg(kCliente)
                .arg(kContrato));
        sql(QStringLiteral("INSERT INTO Cli_Lotacoes (ID_Lotacao, ID_Cliente, Tipo_Lotacao, localAmb, Descricao, codAmb,"
                           " ID_Estabelecimento, Status) VALUES (%1, %2, 2, 1, 'Garagem', 'AMB-55', 0, 0)")
                .arg(kAmbiente)
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO Cli_Cargos (ID_Cargo, ID_Cliente, Descricao, Cod_Cargo, Status) VALUES"
                           " (%1, %2, 'Motorista', 'CG-55', 0)")
                .arg(kCargo)
                .arg(kCliente));
        // One employee per attendance, each attendance its employee's newest.
        // (attendance, kind, doctor, its medical exam, employee, name, CPF)
        for (const auto& [id, tipo, medico, exame, funcionario, nome, cpf] :
             {std::tuple{kSemMedico, 3, QStringLiteral("NULL"), 3, kFuncionario + 2, "Elisa Despachante", "39053344705"},
              std::tuple{kPeriodico, 3, QString::number(kMedico), 3, kFuncionario, "Caio Motorista", "52998224725"},
              std::tuple{kDemissional, 6, QString::number(kMedico), 6, kFuncionario + 1, "Davi Conferente",
                         "11144477735"}}) {
            const int admissao = kAdmissao + (funcionario - kFuncionario);
            sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Nro_Docto, Funcionario, Status)"
                               " VALUES (%1, '%2', 0, '%3', 1, 0)")
                    .arg(funcionario)
                    .arg(QString::fromUtf8(nome), QLatin1String(cpf)));
            sql(QStringLiteral("INSERT INTO Pess_Fisica (ID_Pessoa, Dta_Nascimento, Sexo) VALUES (%1, '1985-02-11', 0)")
                    .arg(funcionario));
            sql(QStringLiteral("INSERT INTO Cli_Funcionarios (ID_Cliente, ID_Funcionario, Cod_Funcionario,"
                               " Nome_Funcionario, Cliente, Status, Vinculo) VALUES (%1, %2, %3, '%4', 1, 0, 0)")
                    .arg(kCliente)
                    .arg(funcionario)
                    .arg(funcionario - kFuncionario + 55)
                    .arg(QString::fromUtf8(nome)));
            sql(QStringLiteral("INSERT INTO Func_Admissoes (ID_Admissao, ID_Cliente, ID_Funcionario, Dta_Admissao)"
                               " VALUES (%1, %2, %3, DATE '2024-03-04')")
                    .arg(admissao)
                    .arg(kCliente)
                    .arg(funcionario));
            sql(QStringLiteral("INSERT INTO Atendimentos (ID_Atendimento, ID_Empresa, ID_Cliente, ID_Funcionario,"
                               " ID_Admissao, Tipo_Exame, Atendimento, Tipo_UnidAtend, ID_UnidAtend, ID_Medico, ID_Local,"
                               " ID_Lotacao, ID_Cargo, ID_FrmProntuario, ID_FrmExFisico, ID_FrmASO, Status, Resultado,"
                               " eSocial, Orig_Registro, Dta_Cad, Hora_Cad, Dta_IniAtend, ID_Usu_Cad) VALUES (%1, 1, %2,"
                               " %3, %4, %5, 0, 0, 1, %6, 0, %7, %8, 1, 1, 1, 0, 0, 0, 0, CURRENT_DATE, LOCALTIME(0),"
                               " LOCALTIMESTAMP(0), %9)")
                    .arg(id)
                    .arg(kCliente)
                    .arg(funcionario)
                    .arg(admissao)
                    .arg(tipo)
                    .arg(medico)
                    .arg(kAmbiente)
                    .arg(kCargo)
                    .arg(kChefe));
            sql(QStringLiteral("INSERT INTO Atend_Exames (ID_Atendimento, ID_Exame, DscExame, Dta_Exame, Resultado, ASO)"
                               " SELECT %1, ID_Produto, Descricao, CURRENT_DATE, 1, 0 FROM Produtos WHERE ID_Produto = %2")
                    .arg(id)
                    .arg(exame));
        }
    }

    void TearDown() override
    {
        sql(QStringLiteral("UPDATE Vemo_Cfg SET ASO_ExSemRes = 0, ASO_ExAlt = 0, gerEveSocial = 1 WHERE ID_Empresa = 1"));
        PercursoImpressoes::TearDown();
    }

    void noAtendimento(TFrmPrincipal& frm, int id, const char* sFuncionario,
                       const std::function<void(TFrmAtendimentos&)>& noRegistro)
    {
        PercursoImpressoes::noAtendimento(frm, id, noRegistro, QString::fromUtf8(sFuncionario));
    }

    // Clicks the ASO tab's button; the release dialog that opens is checked
    // for its mode, pictured and confirmed as it stands ("Apto" by default).
    int liberaPelaAba(TFrmAtendimentos& a, QPushButton* botao, int iModoEsperado, const char* sCaptura)
    {
        a.PgcAtendimento->setCurrentWidget(a.TabShtASO);
        int modo = -1;
        ModalScope dialogo([&](QDialog* d) {
            auto* l = dynamic_cast<TFrmAtend_LiberarASO*>(d);
            if (!l)
                return int(mrCancel);
            modo = Tag(l->DBRgpResultado);
            EXPECT_TRUE(l->DBRgpResultado->findChildren<QRadioButton*>().at(0)->isChecked()) << "Apto";
            captura(l, m_pastaCapturas, sCaptura);
            log.answer(mbYes);
            l->BtnOk->click();
            return l->result();
        });
        botao->click();
        EXPECT_EQ(modo, iModoEsperado) << log.texts().join(u'|').toStdString();
        return modo;
    }

    // Clicks the button; whether a dialog opened (cancelled at once).
    static bool abreDialogo(QPushButton* botao)
    {
        bool aberto = false;
        ModalScope nada([&](QDialog*) {
            aberto = true;
            return int(mrCancel);
        });
        botao->click();
        return aberto;
    }

    static QVariant coluna(int id, const char* sCampo)
    {
        return valorSql(QStringLiteral("SELECT %1 FROM Atendimentos WHERE ID_Atendimento = %2")
                            .arg(QLatin1String(sCampo))
                            .arg(id));
    }

    // The event editor for the grid's "&Incluir": a new row "Original"
    // confirmed, or the editor cancelled.
    void incluiEvento(TFrmAtendimentos& a, QPushButton* incluir, bool bConfirma, const char* sCaptura,
                      QString& sCodigo)
    {
        ModalScope editor([&](QDialog* e) {
            auto* ed = dynamic_cast<TFrmeSocial_Eventos*>(e);
            if (!ed)
                return int(mrCancel);
            sCodigo = ed->EdcodEvento->text();
            captura(ed, m_pastaCapturas, sCaptura);
            if (!bConfirma) {
                log.answer(mbYes); // leave without confirming
                ed->BtnCancelar->click();
                return ed->result();
            }
            ed->RdgtpOperacao[0]->click();
            log.answer(mbYes); // the editor's question on the new event
            ed->BtnOk->click();
            return ed->result();
        });
        ASSERT_TRUE(incluir->isEnabled());
        incluir->click();
    }
};

} // namespace

TEST_F(PercursoLiberacao, ReleaseThenTheAttendancesESocialRows)
{
    auto frm = inicia();
    // Without an examining doctor: refused, nothing opened.
    noAtendimento(*frm, kSemMedico, "Elisa", [&](TFrmAtendimentos& a) {
        a.PgcAtendimento->setCurrentWidget(a.TabShtASO);
        ASSERT_TRUE(a.BtnLiberarASO->isEnabled());
        EXPECT_EQ(a.BtnLiberarASO->text(), QStringLiteral("Liberar Atestado"));
        log.clear();
        EXPECT_FALSE(abreDialogo(a.BtnLiberarASO));
        EXPECT_EQ(log.texts(), QStringList{QStringLiteral("É obrigatório o preenchimento do médico(a) examinador(a).")});
        captura(&a, m_pastaCapturas, "01-sem-medico");
    });
    EXPECT_EQ(coluna(kSemMedico, "Status").toInt(), 0);

    noAtendimento(*frm, kPeriodico, "Caio", [&](TFrmAtendimentos& a) {
        // Open: no eSocial row can be made yet.
        a.PgcAtendimento->setCurrentWidget(a.TabShteSocial);
        EXPECT_FALSE(a.BtnInS2220->isEnabled());
        EXPECT_FALSE(a.BtnInS2221->isEnabled());

        liberaPelaAba(a, a.BtnLiberarASO, 0, "02-dialogo-liberar");
        EXPECT_EQ(coluna(kPeriodico, "Status").toInt(), 1) << log.texts().join(u'|').toStdString();
        EXPECT_EQ(coluna(kPeriodico, "Dta_Atestado").toDate(), QDate::currentDate());
        EXPECT_EQ(a.BtnLiberarASO->text(), QStringLiteral("Excluir Data Atestado"));
        EXPECT_EQ(a.EdDscParecer->text(), QStringLiteral("Apto para a função"));
        EXPECT_TRUE(a.EdDscParecer->isVisibleTo(&a));
        captura(&a, m_pastaCapturas, "03-liberado");

        // The certificate: the fitness marked and the certificate's date.
        const ImpressaoVista i = imprime(a, a.TabShtASO, "BtnImpr_ASO", "04-aso");
        EXPECT_TRUE(i.mensagens.isEmpty()) << i.mensagens.join(u'|').toStdString();
        EXPECT_TRUE(i.textos.contains(QStringLiteral("X"))) << i.textos.join(u'|').toStdString();
        EXPECT_TRUE(i.textos.contains(QStringLiteral("Data: ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))))
            << i.textos.join(u'|').toStdString();

        // Concluded: the S-2220 row through the editor, linked to the attendance.
        a.PgcAtendimento->setCurrentWidget(a.TabShteSocial);
        EXPECT_FALSE(a.BtnEdS2220->isEnabled()) << "no row yet";
        QString codigo;
        incluiEvento(a, a.BtnInS2220, true, "05-editor-s2220", codigo);
        EXPECT_EQ(codigo, QStringLiteral("S-2220"));
        ClientDataSet* s2220 = DM1->CdseSocial_Eventos;
        ASSERT_EQ(s2220->RecordCount(), 1) << log.texts().join(u'|').toStdString();
        const int evento = fInteiroCampo(s2220, "ID_EveSocial");
        EXPECT_GT(evento, 0);
        EXPECT_EQ(fInteiroCampo(s2220, "ID_RegFilho"), 3) << "the attendance's kind";
        EXPECT_EQ(fInteiroCampo(s2220, "ID_Registro"), kPeriodico);
        EXPECT_EQ(coluna(kPeriodico, "ID_EvS2220").toInt(), evento);
        EXPECT_EQ(fInteiroCampo(a.Atendimento(), "ID_EvS2220"), evento);
        EXPECT_EQ(a.Atendimento()->ChangeCount(), 0);
        EXPECT_TRUE(a.BtnEdS2220->isEnabled());
        EXPECT_EQ(s2220->Tag(), 0) << "the include marker cleared";

        // S-2221: cancelled, nothing linked; confirmed, on the form's own dataset.
        incluiEvento(a, a.BtnInS2221, false, "06-editor-s2221-cancelado", codigo);
        EXPECT_EQ(codigo, QStringLiteral("S-2221"));
        EXPECT_TRUE(coluna(kPeriodico, "ID_EvS2221").isNull());
        EXPECT_EQ(a.CdseSocial_Eventos2->RecordCount(), 0);
        incluiEvento(a, a.BtnInS2221, true, "07-editor-s2221", codigo);
        ASSERT_EQ(a.CdseSocial_Eventos2->RecordCount(), 1) << log.texts().join(u'|').toStdString();
        EXPECT_EQ(fInteiroCampo(a.CdseSocial_Eventos2, "ID_RegFilho"), 17);
        EXPECT_EQ(coluna(kPeriodico, "ID_EvS2221").toInt(), fInteiroCampo(a.CdseSocial_Eventos2, "ID_EveSocial"));
        EXPECT_EQ(s2220->RecordCount(), 1) << "the S-2220 list keeps its one row";
        EXPECT_TRUE(a.BtnEdS2221->isEnabled());
        captura(&a, m_pastaCapturas, "08-aba-esocial");

        // The certificate date withdrawn: the release button's other mode.
        liberaPelaAba(a, a.BtnLiberarASO, 1, "09-dialogo-excluir-data");
        EXPECT_EQ(coluna(kPeriodico, "Status").toInt(), 0) << log.texts().join(u'|').toStdString();
        EXPECT_EQ(a.BtnLiberarASO->text(), QStringLiteral("Liberar Atestado"));
    });
}

// "Complementos" and "Liberação ASO" each run their first display once,
// whichever is shown first: the release stays offered for the employee's
// newest attendance, and on the client's own installation the ASO tab's
// rules take "Imprimir Sem Resultado" away.
TEST_F(PercursoLiberacao, EachOfTheTwoTabsRunsItsFirstDisplayWhicheverComesFirst)
{
    auto frm = inicia();
    const auto restaura = qScopeGuard([this] { dm.SQLConnQRTN->SetTag(1); });
    const struct {
        const char* caso;
        int instalacao;
        bool complementosPrimeiro;
    } casos[] = {
        {"provider, Complementos first", 1, true},
        {"provider, ASO first", 1, false},
        {"client's installation, Complementos first", 2, true},
        {"client's installation, ASO first", 2, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        dm.SQLConnQRTN->SetTag(c.instalacao);
        noAtendimento(*frm, kSemMedico, "Elisa", [&](TFrmAtendimentos& a) {
            QWidget* ordem[] = {a.TabShtComplementos, a.TabShtASO};
            if (!c.complementosPrimeiro)
                std::swap(ordem[0], ordem[1]);
            for (QWidget* aba : ordem)
                a.PgcAtendimento->setCurrentWidget(aba);
            EXPECT_TRUE(a.EdDta_Cad->text().startsWith(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))))
                << a.EdDta_Cad->text().toStdString();
            a.PgcAtendimento->setCurrentWidget(a.TabShtASO);
            if (c.instalacao == 1) {
                EXPECT_TRUE(a.BtnLiberarASO->isEnabled());
                EXPECT_TRUE(a.BtnImpr_ASOSR->isEnabled());
            } else {
                EXPECT_FALSE(a.BtnImpr_ASOSR->isEnabled());
            }
        });
    }
}

TEST_F(PercursoLiberacao, AReleasedDismissalExamDismissesTheEmployee)
{
    auto frm = inicia();
    noAtendimento(*frm, kDemissional, "Davi", [&](TFrmAtendimentos& a) {
        liberaPelaAba(a, a.BtnLiberarASO, 0, "10-dialogo-demissional");
        EXPECT_EQ(coluna(kDemissional, "Status").toInt(), 1) << log.texts().join(u'|').toStdString();
        captura(&a, m_pastaCapturas, "11-demissional-liberado");
    });
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Dta_Demissao FROM Func_Admissoes WHERE ID_Admissao = %1").arg(kAdmissao + 1))
                  .toDate(),
              QDate::currentDate());
}

// Another workstation adds an exam without result to the open attendance
// (straight into the database, its own session) while this one shows it,
// the setting at "Imprime Somente": the release button reads the exams again
// and refuses before the dialog opens; added while the dialog is open, the
// server refuses the release itself with the same text. The attendance
// stays open either way.
TEST_F(PercursoLiberacao, AnExamAddedFromAnotherWorkstationStopsTheRelease)
{
    constexpr int kAudiometria = 956801;
    const QString semResultado = QStringLiteral("O Vemo® está configurado para não permitir a liberação de Atestados"
                                                " sem o resultado dos procedimentos.");
    sql(QStringLiteral("INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto, Status) VALUES (%1, 'Audiometria"
                       " Serra', 0, 0) ON CONFLICT DO NOTHING")
            .arg(kAudiometria));
    const auto outraEstacao = [&] {
        sql(QStringLiteral("INSERT INTO Atend_Exames (ID_Atendimento, ID_Exame, DscExame, Resultado, ASO) VALUES (%1, %2,"
                           " 'Audiometria Serra', 0, 0)")
                .arg(kPeriodico)
                .arg(kAudiometria));
    };
    const auto removeExame = [&] {
        sql(QStringLiteral("DELETE FROM Atend_Exames WHERE ID_Exame = %1").arg(kAudiometria));
    };
    const auto restaura = qScopeGuard([&] {
        removeExame();
        sql(QStringLiteral("DELETE FROM Produtos WHERE ID_Produto = %1").arg(kAudiometria));
    });
    sql(QStringLiteral("UPDATE Vemo_Cfg SET ASO_ExSemRes = 1 WHERE ID_Empresa = 1"));
    auto frm = inicia();
    noAtendimento(*frm, kPeriodico, "Caio", [&](TFrmAtendimentos& a) {
        a.PgcAtendimento->setCurrentWidget(a.TabShtProcedimentos);
        ASSERT_TRUE(a.CdsAtend_Exames->Active());
        ASSERT_EQ(a.CdsAtend_Exames->RecordCount(), 1);
        outraEstacao();

        a.PgcAtendimento->setCurrentWidget(a.TabShtASO);
        log.clear();
        EXPECT_FALSE(abreDialogo(a.BtnLiberarASO));
        EXPECT_EQ(log.texts(), QStringList{semResultado});
        EXPECT_EQ(a.CdsAtend_Exames->RecordCount(), 2) << "the list read again";

        // Without it the rules pass; it comes while the dialog is open.
        removeExame();
        log.clear();
        bool confirmado = false;
        ModalScope dialogo([&](QDialog* d) {
            auto* l = dynamic_cast<TFrmAtend_LiberarASO*>(d);
            if (!l)
                return int(mrCancel);
            outraEstacao();
            log.answer(mbYes);
            l->BtnOk->click();
            confirmado = l->result() == mrOk;
            captura(l, m_pastaCapturas, "12-exame-de-outra-estacao");
            l->BtnCancelar->click();
            return l->result();
        });
        a.BtnLiberarASO->click();
        EXPECT_FALSE(confirmado);
        EXPECT_TRUE(log.texts().join(u'|').contains(semResultado)) << log.texts().join(u'|').toStdString();
    });
    EXPECT_EQ(coluna(kPeriodico, "Status").toInt(), 0);
    EXPECT_TRUE(coluna(kPeriodico, "Dta_Atestado").isNull());
}
