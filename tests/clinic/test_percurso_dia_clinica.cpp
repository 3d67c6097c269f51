// The clinic's day on a new installation, from the desk to the doctor. The
// supervisor registers through their windows the attendance unit's doctor
// (who logs in), the own client with its contract, work environment,
// position and admitted employee, and ticks in the rights editor the
// receptionist's desk and the doctor's consulting room and attendances. The
// receptionist opens at "Recepção" the employee's periodic exam for the
// unit's doctor; the doctor, logged in as herself, opens "Consultório", finds
// the attendance in her own queue, opens its record with "Atender Paciente",
// records the clinical exam's result, releases the ASO and prints it to PDF
// (read back); her queue then lists it as released. Neither meets a refusal.
// VEMO_CAPTURAS: a folder for the pictures (subfolder 72).

#include "PercursoInstalacaoSupport.h"
#include "../config/PercursoDireitosSupport.h"

#include "clinic/UAtend_LiberarASO.h"
#include "clinic/UAtend_Procedimentos.h"
#include "clinic/UConsultorio.h"
#include "clinic/URecepcao.h"

#include "platform/ui/DBRadioGroup.h"

#include <QLabel>
#include <QRadioButton>

using namespace vemo;
using namespace vemo::test;

namespace {

constexpr int kSupervisor = 974103;
const QString kSenha = QStringLiteral("C0nsult4");
const char* const kPasta = "72";

class PercursoDiaClinica : public PercursoInstalacao {
protected:
    PercursoDiaClinica()
        : PercursoInstalacao(kPasta, QStringLiteral("lucia72"), kSenha, QStringLiteral("Tecelagem Serra Azul"))
    {
    }

    void SetUp() override
    {
        PercursoInstalacao::SetUp();
        fCriaSupervisor(kSupervisor, QStringLiteral("Sueli Supervisora"), QStringLiteral("sueli72"), kSenha);
    }

    static QVariant coluna(int id, const char* sCampo)
    {
        return valorSql(QStringLiteral("SELECT %1 FROM Atendimentos WHERE ID_Atendimento = %2")
                            .arg(QLatin1String(sCampo))
                            .arg(id));
    }

    // The queue's rows under the status filter ("Todos", "Em Aberto", "Liberado").
    static QList<int> fila(TFrmConsultorio& c, int iStatus)
    {
        c.CmbEStatus->setCurrentIndex(iStatus);
        c.CmbEStatusChange();
        QList<int> r;
        ClientDataSet* l = c.Lista();
        for (l->First(); !l->Eof(); l->Next())
            r << fInteiroCampo(l, "ID_Atendimento", 0);
        l->First();
        return r;
    }
};

TEST_F(PercursoDiaClinica, TheDesksPeriodicExamIsAttendedReleasedAndItsASOPrintedByTheDoctor)
{
    const NovoUsuario medica{QStringLiteral("71407140299"), QStringLiteral("Dra. Lúcia Balcão"), QStringLiteral("lucia72"),
                             kSenha, QStringLiteral("72072"), QStringLiteral("SP"), {}, {}};

    // --- The supervisor: the doctor, the provider, the client; the ticks ---
    {
        RespostaLogin sueli{QStringLiteral("sueli72"), kSenha};
        auto sup = fIniciaPrograma(sueli);
        registraMedica(*sup, medica, true);
        ASSERT_FALSE(HasFatalFailure());
        // The receptionist: a user registered in "Usuários" who logs in to
        // the provider company; her ticks come with the others.
        registraUsuario(*sup, {QStringLiteral("72407240340"), QStringLiteral("Rita Recepcionista"), QStringLiteral("rita72"),
                               kSenha},
                        true, "00a-recepcionista-empresas-logon");
        ASSERT_FALSE(HasFatalFailure());
        registraEmpresa(*sup);
        ASSERT_FALSE(HasFatalFailure());
        registraClienteContrato(*sup);
        ASSERT_FALSE(HasFatalFailure());
        direitosRecepcionista(*sup, QStringLiteral("Rita Recepcionista"));
        ASSERT_FALSE(HasFatalFailure());
        // The doctor: the consulting room, the attendance record, its exams'
        // results and the ASO's release.
        using C = CaixaEditor;
        const QString atendimento = QStringLiteral("Atendimento");
        const QString registro = QStringLiteral("Atendimentos (Exame Ocupacional ou Exame Médico)");
        fDireitosNoEditor(*sup, log, medica.nome,
                          {{atendimento},
                           {atendimento, QStringLiteral("Consultório"), {}, {C::Habilitar}},
                           {atendimento, registro, {}, {C::Consultar, C::Alterar}},
                           {atendimento, registro, QStringLiteral("Procedimentos e Resultado de Exames"),
                            {C::Consultar, C::Alterar}},
                           {atendimento, registro, QStringLiteral("Liberação do ASO"), {C::Habilitar}}},
                          kPasta);
        ASSERT_FALSE(HasFatalFailure());
        sup.reset();
        pLogoutServidor();
    }
    const int medicaId = valorSql(QStringLiteral("SELECT ID_Pessoa FROM Pessoas WHERE Nro_Docto = '%1'").arg(medica.cpf)).toInt();
    ASSERT_GT(medicaId, 0);

    // --- The receptionist: the periodic exam at the desk, for the doctor ---
    int id = 0;
    {
        auto rec = inicia(QStringLiteral("rita72"), kSenha);
        log.clear();
        bool desk = false, aberto = false;
        ModalScope modal([&](QDialog* d) {
            auto* r = dynamic_cast<TFrmRecepcao*>(d);
            if (!r)
                return int(mrCancel);
            desk = true;
            r->show();
            aberto = novoPeriodicoNaRecepcao(
                *r,
                [&](TFrmAtendimentos& a) {
                    a.show();
                    id = fInteiroCampo(a.Atendimento(), "ID_Atendimento", 0);
                    escolhe(a.DBLkpCmbMedico, medica.nome);
                    captura(&a, kPasta, "02-registro-periodico");
                    a.BtnOk->click();
                    EXPECT_EQ(a.result(), mrOk) << log.texts().join(u'|').toStdString();
                    return a.result();
                },
                "01-novo-periodico");
            r->close();
            return r->result();
        });
        fEscolheEntrada(*rec, rec->LvAtendimento, QStringLiteral("Recepção"));
        ASSERT_TRUE(desk) << log.texts().join(u'|').toStdString();
        EXPECT_TRUE(aberto) << log.texts().join(u'|').toStdString();
        EXPECT_TRUE(fRecusasDireito(log).isEmpty()) << log.texts().join(u'|').toStdString();
        rec.reset();
        pLogoutServidor();
    }
    ASSERT_GT(id, 0) << log.texts().join(u'|').toStdString();
    EXPECT_EQ(coluna(id, "concat_ws('|', ID_Funcionario, Tipo_Exame, Status, ID_Medico)").toString(),
              QStringLiteral("%1|3|0|%2").arg(m_idFuncionario).arg(medicaId));

    // --- The doctor: her queue, the record, the result, the release, the ASO ---
    auto frm = inicia();
    frm->resize(1366, 768);
    frm->show();
    ASSERT_EQ(fIDUsuarioLogado(), medicaId);
    log.clear();
    bool consultorio = false, registro = false, procedimento = false, liberacao = false;
    QList<int> abertos, liberados;
    QStringList recusas;
    ImpressaoVista aso;
    ModalScope modal([&](QDialog* d) {
        auto* c = dynamic_cast<TFrmConsultorio*>(d);
        if (!c)
            return int(mrCancel);
        consultorio = true;
        c->show();
        EXPECT_LE(c->height(), 700);
        EXPECT_EQ(c->LbConsultorio->text(), QStringLiteral("Consultório - Dr(a). Dra. Lúcia Balcão"));
        EXPECT_EQ(c->Lista(), c->CdsAtendimentosMed) << "her own queue";
        EXPECT_EQ(fila(*c, 0), QList<int>{id}) << log.texts().join(u'|').toStdString();
        EXPECT_EQ(c->EdTipoExame->text(), QStringLiteral("Periódico"));
        captura(c, kPasta, "03-consultorio");

        ModalScope noRegistro([&](QDialog* d2) {
            auto* a = dynamic_cast<TFrmAtendimentos*>(d2);
            if (!a)
                return int(mrCancel);
            registro = true;
            a->show();
            EXPECT_EQ(fInteiroCampo(a->Atendimento(), "ID_Atendimento", 0), id);

            // The clinical exam: "Normal", done today.
            a->PgcAtendimento->setCurrentWidget(a->TabShtProcedimentos);
            EXPECT_TRUE(a->CdsAtend_Exames->Locate(QStringLiteral("ID_Exame"), 3))
                << "the periodic's clinical exam; " << a->CdsAtend_Exames->RecordCount() << " rows";
            {
                ModalScope exame([&](QDialog* d3) {
                    auto* p = dynamic_cast<TFrmAtend_Procedimentos*>(d3);
                    if (!p)
                        return int(mrCancel);
                    procedimento = true;
                    p->show();
                    const auto botoes = p->DBRgpResultado->findChildren<QRadioButton*>();
                    EXPECT_EQ(botoes.size(), 4);
                    if (botoes.size() > 2) {
                        EXPECT_EQ(botoes.at(2)->text(), QStringLiteral("Normal"));
                        botoes.at(2)->click();
                    }
                    digitaData(p->DtpDta_Exame, QDate::currentDate());
                    captura(p, kPasta, "04-exame-clinico");
                    p->BtnOk->click();
                    EXPECT_EQ(p->result(), mrOk) << log.texts().join(u'|').toStdString();
                    return p->result();
                });
                a->BtnEdExames->click();
            }

            // The release: "Apto", confirmed.
            a->PgcAtendimento->setCurrentWidget(a->TabShtASO);
            EXPECT_TRUE(a->BtnLiberarASO->isEnabled());
            EXPECT_EQ(a->BtnLiberarASO->text(), QStringLiteral("Liberar Atestado"));
            {
                ModalScope dialogo([&](QDialog* d3) {
                    auto* l = dynamic_cast<TFrmAtend_LiberarASO*>(d3);
                    if (!l)
                        return int(mrCancel);
                    liberacao = true;
                    const auto botoes = l->DBRgpResultado->findChildren<QRadioButton*>();
                    EXPECT_TRUE(!botoes.isEmpty() && botoes.at(0)->isChecked()) << "Apto";
                    captura(l, kPasta, "05-liberar");
                    log.answer(mbYes);
                    l->BtnOk->click();
                    return l->result();
                });
                a->BtnLiberarASO->click();
            }
            EXPECT_EQ(a->BtnLiberarASO->text(), QStringLiteral("Excluir Data Atestado")) << log.texts().join(u'|').toStdString();
            EXPECT_EQ(a->EdDscParecer->text(), QStringLiteral("Apto para a função"));
            recusas << fRecusasDireito(log);

            // The ASO, printed to PDF.
            aso = imprime(*a, a->TabShtASO, "BtnImpr_ASO", "06-aso");
            recusas << fRecusasDireito(log);
            a->BtnOk->click();
            return a->result();
        });
        c->BtnAtender->click();

        // Her queue: released, no longer open.
        liberados = fila(*c, 2);
        abertos = fila(*c, 1);
        fila(*c, 2);
        captura(c, kPasta, "07-consultorio-liberado");
        recusas << fRecusasDireito(log);
        c->close();
        return c->result();
    });
    fEscolheEntrada(*frm, frm->LvAtendimento, QStringLiteral("Consultório"));
    ASSERT_TRUE(consultorio) << log.texts().join(u'|').toStdString();
    ASSERT_TRUE(registro) << log.texts().join(u'|').toStdString();
    EXPECT_TRUE(procedimento) << log.texts().join(u'|').toStdString();
    EXPECT_TRUE(liberacao) << log.texts().join(u'|').toStdString();
    EXPECT_TRUE(recusas.isEmpty()) << recusas.join(u'|').toStdString();

    // As stored: the exam normal, the attendance released today, apt.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('|', Resultado, Dta_Exame = CURRENT_DATE) FROM Atend_Exames"
                                      " WHERE ID_Atendimento = %1 AND ID_Exame = 3")
                           .arg(id))
                  .toString(),
              QStringLiteral("2|t"));
    EXPECT_EQ(coluna(id, "concat_ws('|', Status, Dta_Atestado = CURRENT_DATE, Resultado)").toString(),
              QStringLiteral("1|t|0"));
    EXPECT_EQ(liberados, QList<int>{id});
    EXPECT_TRUE(abertos.isEmpty());

    // The printed ASO, read back from its PDF.
    EXPECT_TRUE(aso.mensagens.isEmpty()) << aso.mensagens.join(u'|').toStdString();
    EXPECT_EQ(aso.titulos, QStringList{QStringLiteral("Vemo® q5 - Atestado de Saúde Ocupacional (ASO)")});
    EXPECT_TRUE(aso.textos.contains(QStringLiteral("X"))) << "the fitness marked";
    for (const char* t : {"ATESTADO DE SAÚDE OCUPACIONAL (ASO)", "PERIÓDICO", "Marta Tecelã", "Tecelagem Serra Azul",
                          "Apto para a função", "Dra. Lúcia Balcão"})
        EXPECT_TRUE(aso.pdf.contains(QString::fromUtf8(t))) << t << "\n" << aso.pdf.toStdString();
}

} // namespace
