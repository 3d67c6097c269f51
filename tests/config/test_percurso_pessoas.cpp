// A supervisor keeps the provider's contacts and technical professionals
// from the main window's "Cadastros" list, as a user goes: he includes a
// contact (person pre-check with CPF and postal code, the address filled
// from it, phones, e-mail), finds it in its list and reopens it; then a
// technical professional (a physician with his council number), found and
// reopened the same way. Each list shows only the persons of its role, and a
// delete is refused.

#include "PercursoTestSupport.h"

#include "clients/Clientes.h"
#include "clients/UCadContatos.h"
#include "clients/UCadProfissionais.h"
#include "core/UCadValidaNovo.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBIndexComboBox.h"
#include "platform/ui/MaskEdit.h"

#include <QApplication>
#include <QTabWidget>
#include <QTest>

#include <algorithm>

using namespace vemo;
using namespace vemo::test;

namespace {

constexpr int kChefe = 960301;
const QString kSenhaChefe = QStringLiteral("Ch3fe");
const QString kCPFContato = QStringLiteral("28471935619");
const QString kCPFProfissional = QStringLiteral("61723840904");
const QString kCEP = QStringLiteral("99999022");
const QString kExcluir = QStringLiteral("Não é possível efetuar esta operação. Para mais informações, consulte o "
                                        "Supervisor Vemo® ou o Suporte Técnico.");

class PercursoPessoas : public CadastrosServidor {
protected:
    static void SetUpTestSuite()
    {
        CadastrosServidor::SetUpTestSuite();
        clients::registraForms();
    }

    void SetUp() override
    {
        CadastrosServidor::SetUp();
        for (const QString& cpf : {kCPFContato, kCPFProfissional}) {
            const QString ids = QStringLiteral("(SELECT ID_Pessoa FROM Pessoas WHERE Nro_Docto = '%1')").arg(cpf);
            sql(QStringLiteral("DELETE FROM Prof_Cfg WHERE ID_Profissional IN ") + ids);
            sql(QStringLiteral("DELETE FROM Pessoas WHERE Nro_Docto = '%1'").arg(cpf));
        }
        fCriaSupervisor(kChefe, QStringLiteral("Sandra Chefe"), QStringLiteral("sandra22"), kSenhaChefe);
        municipio = valorSql(QStringLiteral("SELECT Cod_Municipio FROM Municipios WHERE Nome ILIKE 'Bauru'")).toInt();
        if (municipio == 0)
            municipio = valorSql(QStringLiteral("SELECT min(Cod_Municipio) FROM Municipios")).toInt();
        sql(QStringLiteral("DELETE FROM CEP WHERE Cep = '%1'").arg(kCEP));
        sql(QStringLiteral("INSERT INTO CEP (Cep, Tipo_Logradouro, Logradouro, Bairro, Cod_Municipio, Nome_Municipio, UF)"
                           " VALUES ('%1', 'Rua', 'Rua das Acácias', 'Jardim Europa', %2, 'Bauru', 'SP')")
                .arg(kCEP)
                .arg(municipio));
    }

    int municipio = 0;

    // The pre-check of an include: the CPF and the postal code typed.
    static int preCheck(QDialog* d, const QString& cpf, const char* pasta, const char* nome)
    {
        auto* pre = dynamic_cast<TFrmCadValidaNovo*>(d);
        if (!pre)
            return int(mrCancel);
        pre->MaskEdNro_Docto->SetText(cpf);
        pre->MaskEdCEP->SetText(kCEP);
        captura(pre, pasta, nome);
        pre->BtnOk->click();
        return pre->result();
    }

    // Typed into an edit as the user types it (key by key where the test
    // keyboard has the letters), then left with Tab, in the active window
    // (a window that is not active gets no focus changes).
    static void tecla(QLineEdit* e, const QString& texto)
    {
        QWidget* janela = e->window();
        if (!janela->isActiveWindow()) {
            janela->activateWindow();
            if (!QTest::qWaitForWindowActive(janela, 2000))
                QApplication::setActiveWindow(janela);
        }
        e->setFocus(Qt::TabFocusReason);
        e->selectAll();
        const bool ascii = std::all_of(texto.begin(), texto.end(), [](QChar c) { return c.unicode() < 128; });
        if (ascii)
            QTest::keyClicks(e, texto);
        else
            digita(e, texto);
        QTest::keyClick(e, Qt::Key_Tab);
    }

    // The list's search for a name; the ids it shows.
    QList<int> pesquisa(TFrmPrincipal& frm, ClientDataSet* ds, const QString& nome)
    {
        frm.EdTextoPesquisa->setText(nome);
        Guard([&] { frm.BtnPesquisaClick(); });
        QList<int> ids;
        for (ds->First(); !ds->Eof(); ds->Next())
            ids << ds->FieldByName(QStringLiteral("ID_Pessoa"))->AsInteger();
        return ids;
    }

    // Excluir on the list's row: confirmed, then refused; nothing deleted.
    void excluiRecusado(TFrmPrincipal& frm)
    {
        log.clear();
        log.answer(mbYes);
        Guard([&] { frm.BtnIncluirClick(frm.BtnExcluir); });
        EXPECT_EQ(log.texts().size(), 2) << log.texts().join(u'|').toStdString();
        EXPECT_EQ(log.texts().value(1), kExcluir);
    }

    // Presses Incluir (the pre-check answered with the CPF) or Editar and
    // hands the record form to fn while it is shown; a form fn leaves open is
    // confirmed on Incluir, cancelled on Editar. Returns whether it was shown.
    template <class F>
    bool registro(TFrmPrincipal& frm, QPushButton* botao, const std::function<void(F&)>& fn,
                  const QString& cpf = QString(), const char* pasta = nullptr, const char* preCadastro = nullptr)
    {
        bool visto = false;
        ModalScope modal([&](QDialog* d) {
            auto* f = dynamic_cast<F*>(d);
            if (!f)
                return cpf.isEmpty() ? int(mrCancel) : preCheck(d, cpf, pasta, preCadastro);
            visto = true;
            fn(*f);
            if (f->isVisible() && botao == frm.BtnIncluir) {
                log.clear();
                f->BtnOk->click();
                EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
            } else if (f->isVisible()) {
                f->BtnCancelar->click();
            }
            return f->result();
        });
        Guard([&] { frm.BtnIncluirClick(botao); });
        return visto;
    }
};

TEST_F(PercursoPessoas, ASupervisorIncludesFindsAndReopensAContactAndATechnicalProfessional)
{
    const char* pasta = "22";
    RespostaLogin chefe;
    chefe.usuario = QStringLiteral("sandra22");
    chefe.senha = kSenhaChefe;
    auto frm = fIniciaPrograma(chefe);
    ASSERT_EQ(dm.CdsUsuConn->FieldByName(QStringLiteral("ID_Usuario"))->AsInteger(), kChefe);

    // --- A contact ---
    fEscolheEntrada(*frm, frm->LvCadastro, QStringLiteral("Contatos (Pessoas em Geral)"));
    ASSERT_EQ(mainWindowState().CpgModulos.Tag, 116);
    EXPECT_TRUE(frm->DBGridPrincipal->isVisible());
    EXPECT_EQ(frm->CmbDisplayLabel->currentText(), QStringLiteral("Nome"));
    captura(frm.get(), pasta, "01-lista-contatos");

    ASSERT_TRUE(registro<TFrmCadContatos>(*frm, frm->BtnIncluir, [&](TFrmCadContatos& f) {
        EXPECT_EQ(f.Modo(), 0);
        EXPECT_EQ(f.DBEdNro_Docto->text(), QStringLiteral("284.719.356-19"));
        // The address comes from the postal code typed in the pre-check.
        EXPECT_EQ(f.DBEdEndereco->text(), QStringLiteral("Rua das Acácias"));
        EXPECT_EQ(f.LbNome_Municipio->text().isEmpty(), false);
        tecla(f.DBEdNome, QStringLiteral("Márcia Teste Contato"));
        tecla(f.DBEdFantasia, QStringLiteral("Márcia"));
        tecla(f.DBEdEnd_Nro, QStringLiteral("120"));
        tecla(f.DBEdFone1, QStringLiteral("1432345678"));
        tecla(f.DBEdFone2, QStringLiteral("14998765432"));
        tecla(f.DBEdEmail, QStringLiteral("marcia@metalurgica.com.br"));
        EXPECT_TRUE(f.LbEnviar->isEnabled());
        EXPECT_FALSE(f.LbAbrir->isEnabled()) << "no site yet";
        f.CmbSexo->setCurrentIndex(1); // chosen by the user
        Q_EMIT f.CmbSexo->activated(1);
        captura(&f, pasta, "03-contato-novo");
    }, kCPFContato, pasta, "02-contato-pre-cadastro"));
    const int contato =
        valorSql(QStringLiteral("SELECT ID_Pessoa FROM Pessoas WHERE Nro_Docto = '%1'").arg(kCPFContato)).toInt();
    ASSERT_GT(contato, 0);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('|', P.Nome, P.Contato, P.Profissional, P.Fone1, P.Fone2,"
                                      " P.Cep, P.End_Nro, P.Cod_Municipio, PF.Sexo) FROM Pessoas P"
                                      " JOIN Pess_Fisica PF ON PF.ID_Pessoa = P.ID_Pessoa WHERE P.ID_Pessoa = %1")
                           .arg(contato))
                  .toString(),
              QStringLiteral("Márcia Teste Contato|1|0|1432345678|14998765432|%1|120|%2|1").arg(kCEP).arg(municipio));

    // Found in its list, reopened with its masks.
    EXPECT_EQ(pesquisa(*frm, dm.CdsContatos, QStringLiteral("Márcia Teste")), QList<int>{contato});
    captura(frm.get(), pasta, "04-contato-encontrado");
    ASSERT_TRUE(registro<TFrmCadContatos>(*frm, frm->BtnEditar, [&](TFrmCadContatos& f) {
        EXPECT_EQ(f.Modo(), 1);
        EXPECT_EQ(f.DBEdNome->text(), QStringLiteral("Márcia Teste Contato"));
        EXPECT_EQ(f.DBEdFone1->text(), QStringLiteral("(14)3234-5678"));
        EXPECT_EQ(f.DBEdFone2->text(), QStringLiteral("(14)99876-5432"));
        EXPECT_EQ(f.DBEdCep->text(), QStringLiteral("99999-022"));
        EXPECT_EQ(f.CmbSexo->currentText(), QStringLiteral("Feminino"));
        captura(&f, pasta, "05-contato-reaberto");
    }));
    excluiRecusado(*frm);

    // --- A technical professional ---
    fEscolheEntrada(*frm, frm->LvCadastro, QStringLiteral("Profissionais Técnicos"));
    ASSERT_EQ(mainWindowState().CpgModulos.Tag, 117);
    captura(frm.get(), pasta, "06-lista-profissionais");
    // The contact is not a professional: the list does not show her.
    EXPECT_EQ(pesquisa(*frm, dm.CdsProfissionais, QStringLiteral("Márcia Teste")), QList<int>{});

    ASSERT_TRUE(registro<TFrmCadProfissionais>(*frm, frm->BtnIncluir, [&](TFrmCadProfissionais& f) {
        EXPECT_EQ(f.Modo(), 0);
        tecla(f.DBEdNome, QStringLiteral("Roberto Teste Profissional"));
        tecla(f.DBEdFantasia, QStringLiteral("Dr. Roberto"));
        DBCheckBox* medico = f.Profissoes.value(QStringLiteral("Medico"));
        if (!medico) {
            ADD_FAILURE() << "no Medico check box";
            return;
        }
        medico->click();
        auto* crm = qobject_cast<QLineEdit*>(f.CamposProfissao.value(QStringLiteral("Nro_CRM")));
        // The council's state is chosen from the list of the states.
        auto* uf = qobject_cast<QComboBox*>(f.CamposProfissao.value(QStringLiteral("UF_CRM")));
        if (!crm || !uf) {
            ADD_FAILURE() << "no council number edits";
            return;
        }
        EXPECT_FALSE(crm->isReadOnly());
        tecla(crm, QStringLiteral("123456"));
        escolhe(uf, QStringLiteral("SP"));
        captura(&f, pasta, "08-profissional-registro");
        f.PgcProfissional->setCurrentWidget(f.TsEndereco);
        EXPECT_EQ(f.DBEdEndereco->text(), QStringLiteral("Rua das Acácias"));
        tecla(f.DBEdEnd_Nro, QStringLiteral("45"));
        tecla(f.DBEdFone1, QStringLiteral("1432340000"));
        tecla(f.DBEdEmail, QStringLiteral("roberto@clinica.com.br"));
        captura(&f, pasta, "09-profissional-endereco");
    }, kCPFProfissional, pasta, "07-profissional-pre-cadastro"));
    const int profissional =
        valorSql(QStringLiteral("SELECT ID_Pessoa FROM Pessoas WHERE Nro_Docto = '%1'").arg(kCPFProfissional)).toInt();
    ASSERT_GT(profissional, 0);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('|', P.Nome, P.Contato, P.Profissional, P.Fone1, P.Cep,"
                                      " PC.Medico, PC.Nro_CRM, PC.UF_CRM) FROM Pessoas P"
                                      " JOIN Prof_Cfg PC ON PC.ID_Profissional = P.ID_Pessoa WHERE P.ID_Pessoa = %1")
                           .arg(profissional))
                  .toString(),
              QStringLiteral("Roberto Teste Profissional|0|1|1432340000|%1|0|123456|SP").arg(kCEP));

    EXPECT_EQ(pesquisa(*frm, dm.CdsProfissionais, QStringLiteral("Roberto Teste")), QList<int>{profissional});
    captura(frm.get(), pasta, "10-profissional-encontrado");
    ASSERT_TRUE(registro<TFrmCadProfissionais>(*frm, frm->BtnEditar, [&](TFrmCadProfissionais& f) {
        EXPECT_EQ(f.Modo(), 1);
        EXPECT_EQ(f.DBEdNome->text(), QStringLiteral("Roberto Teste Profissional"));
        EXPECT_EQ(f.DBEdNro_Docto->text(), QStringLiteral("617.238.409-04"));
        EXPECT_TRUE(f.Profissoes.value(QStringLiteral("Medico"))->isChecked());
        captura(&f, pasta, "11-profissional-reaberto");
        f.PgcProfissional->setCurrentWidget(f.TsEndereco);
        EXPECT_EQ(f.DBEdFone1->text(), QStringLiteral("(14)3234-0000"));
        captura(&f, pasta, "12-profissional-reaberto-endereco");
    }));
    excluiRecusado(*frm);

    // The professional is not a contact either.
    fEscolheEntrada(*frm, frm->LvCadastro, QStringLiteral("Contatos (Pessoas em Geral)"));
    EXPECT_EQ(pesquisa(*frm, dm.CdsContatos, QStringLiteral("Roberto Teste")), QList<int>{});
}

} // namespace
