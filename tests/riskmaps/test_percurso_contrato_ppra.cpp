// From a new client to the elaboration of a site's PPRA, as a user goes and
// with nothing written beside the screens: the client included from the
// main window, a work site included in its record, the site's contract put
// into force, and a new map of the site whose "Elaborar PPRA" finds the
// site's contract and starts the elaboration. With VEMO_CAPTURAS the windows
// are saved as pictures.

#include "MapaRiscosTestSupport.h"

#include "clients/UCadCli_Contratos.h"
#include "clients/UCadCli_Lotacoes.h"
#include "config/PercursoTestSupport.h"
#include "platform/ui/MaskEdit.h"

using namespace vemo;
using namespace vemo::test;

namespace {

constexpr int kChefe = 963409;
const QString kSenha = QStringLiteral("M4pas!");
const QString kCNPJ = QStringLiteral("48715236000130");
const QString kCNPJPosto = QStringLiteral("48715236000211");
const char* const kPasta = "53";

class PercursoContratoPPRA : public MapaRiscosServidor {
protected:
    void SetUp() override
    {
        MapaRiscosServidor::SetUp();
        fCriaSupervisor(kChefe, QStringLiteral("Regina Segurança"), QStringLiteral("regina53"), kSenha);
        removeClienteNovo(kCNPJ);
    }

    void TearDown() override
    {
        removeClienteNovo(kCNPJ);
        MapaRiscosServidor::TearDown();
    }

    // Every dialog goes to the responder of the step.
    std::function<int(QDialog*)> resposta;
};

TEST_F(PercursoContratoPPRA, ANewClientsSiteWithItsContractInForceElaboratesItsPPRA)
{
    const int municipio = valorSql(QStringLiteral("SELECT min(Cod_Municipio) FROM Municipios")).toInt();
    const QString cnae = valorSql(QStringLiteral("SELECT Cod_CNAE FROM CNAE WHERE Cod_CNAE = '2451200'")).toString();
    ASSERT_FALSE(cnae.isEmpty());
    RespostaLogin chefe;
    chefe.usuario = QStringLiteral("regina53");
    chefe.senha = kSenha;
    auto frm = fIniciaPrograma(chefe);
    ModalScope modal([&](QDialog* d) {
        const std::function<int(QDialog*)> r = resposta;
        return r ? r(d) : int(mrCancel);
    });
    fEscolheEntrada(*frm, frm->LvCadastro, QStringLiteral("Clientes - Empresas"));

    // --- The new client, from its CNPJ ---
    bool clienteVisto = false;
    resposta = fNovoCliente(kCNPJ,
                            {{"Nome", "Siderúrgica Percurso Ltda"}, {"IE_RG", "123456789"}, {"Tipo_End", "R"},
                             {"Endereco", "Rua dos Fornos"}, {"End_Nro", "45"}, {"Bairro", "Centro"},
                             {"Cod_Municipio", municipio}, {"Cep", "01001000"}, {"UF", "SP"}, {"Fone1", "1134567890"}},
                            cnae, kPasta, clienteVisto);
    Guard([&] { frm->BtnIncluirClick(frm->BtnIncluir); });
    ASSERT_TRUE(clienteVisto);
    const int cliente = valorSql(QStringLiteral("SELECT ID_Pessoa FROM Pessoas WHERE Nro_Docto = '%1'").arg(kCNPJ)).toInt();
    ASSERT_GT(cliente, 0) << log.texts().join(u'|').toStdString();

    frm->EdTextoPesquisa->setText(QStringLiteral("Siderúrgica Percurso"));
    Guard([&] { frm->BtnPesquisaClick(); });
    ASSERT_EQ(dm.CdsClientes->RecordCount(), 1);

    // --- Its record: the site, the site's contract, the site's map ---
    int posto = 0;
    int contrato = 0;
    bool mapaVisto = false;
    resposta = [&](QDialog* d) {
        auto* f = dynamic_cast<TFrmCadClientes*>(d);
        if (!f)
            return int(mrCancel);
        auto* l = f->findChild<clients::TListasCliente*>();
        if (!l) {
            ADD_FAILURE() << "no client lists";
            return int(mrCancel);
        }
        // The work site.
        entraPagina(l->Postos.Pagina);
        l->PgcListas->setCurrentWidget(l->Postos.Pagina);
        resposta = [&](QDialog* s) {
            auto* site = dynamic_cast<TFrmCadCli_Lotacoes*>(s);
            if (!site)
                return int(mrCancel);
            EXPECT_EQ(site->TipoLotacao(), 1);
            site->Cadastro()->FieldByName(QStringLiteral("Descricao"))->SetAsString(QStringLiteral("Usina Sete Lagoas"));
            site->CdsCli_LotaSub->FieldByName(QStringLiteral("Nro_Docto"))->SetAsString(kCNPJPosto);
            captura(site, kPasta, "02-posto-novo");
            confirma(site, site->BtnOk);
            return site->result();
        };
        log.clear();
        l->Postos.BtnIncluir->click();
        posto = valorSql(QStringLiteral("SELECT ID_Lotacao FROM Cli_Lotacoes WHERE ID_Cliente = %1 AND Tipo_Lotacao = 1")
                             .arg(cliente))
                    .toInt();
        EXPECT_GT(posto, 0) << log.texts().join(u'|').toStdString();

        // The site's contract, put into force.
        f->PgcCliente->setCurrentWidget(f->TbsFinanceiro);
        resposta = [&](QDialog* c) {
            auto* k = dynamic_cast<TFrmCadCli_Contratos*>(c);
            if (!k)
                return int(mrCancel);
            escolhe(k->LcbID_Local, QStringLiteral("Usina Sete Lagoas"));
            digitaData(k->DtpDta_IniContrato, QDate::currentDate().addDays(-10));
            captura(k, kPasta, "03-contrato-do-posto");
            log.clear();
            log.answer(mbYes);
            confirma(k, k->Painel.BtnOk);
            return k->result();
        };
        l->Contratos.BtnIncluir->click();
        contrato = l->CdsCli_Contratos->FieldByName(QStringLiteral("ID_Contrato"))->AsInteger();
        EXPECT_GT(contrato, 0) << log.texts().join(u'|').toStdString();

        // The site's first map: saved by "Elaborar PPRA", which finds the
        // site's contract and opens the PPRA's elaboration.
        mapaVisto = fElaboraPPRANovoMapa(*l, posto, kPasta, [](TFrmCadCli_MapRiscos& m) {
            EXPECT_EQ(m.EdLocalLevantamento->text(), QStringLiteral("Usina Sete Lagoas"));
        });
        log.answer(mbYes);
        f->BtnCancelar->click();
        return f->result();
    };
    Guard([&] { frm->BtnIncluirClick(frm->BtnEditar); });
    ASSERT_TRUE(mapaVisto) << log.texts().join(u'|').toStdString();

    // The contract is the site's, and the site's map is in elaboration.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT ID_Contrato FROM Cli_LotaSub WHERE ID_Lotacao = %1").arg(posto)).toInt(),
              contrato);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('/', ID_Local, Status, Status_PPRA, ID_Usu_FinPPRA)"
                                      " FROM Cli_MapRiscos WHERE ID_Cliente = %1")
                           .arg(cliente))
                  .toString(),
              QStringLiteral("%1/0/1/%2").arg(posto).arg(kChefe));
}

} // namespace
