#pragma once
// What the risk-map suites share: a client with a main activity, a contract
// and a work site with a contract of its own; the technical professionals a
// map's responsibles are chosen from (in-house engineers and technicians, an
// outsourced engineer, a physician, a professional with no qualification);
// the client record opened on that client, and its risk-map list.

#include "../config/CadastrosTestSupport.h"
#include "../config/PercursoTestSupport.h"
#include "../clients/PercursoClienteSupport.h"
#include "ListaMapasSupport.h"

#include "clients/Clientes.h"
#include "clients/UCadClientes.h"
#include "clients/UCliListas.h"
#include "riskmaps/MapasRiscos.h"
#include "riskmaps/UCadCli_MRNovo.h"
#include "riskmaps/UCadCli_MRPPRA.h"
#include "riskmaps/UCadCli_MapRiscos.h"

#include "core/UControlesCadastro.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UPesquisaServidor.h"
#include "core/UManutencao.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupComboBox.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCalendarWidget>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QPushButton>
#include <QTabWidget>

#include <algorithm>

namespace vemo::test {

class MapaRiscosServidor : public CadastrosServidor {
protected:
    static constexpr int kCliente = 963100;
    static constexpr int kLocal = 963110;
    static constexpr int kContratoCliente = 963101;
    static constexpr int kContratoLocal = 963102;
    static constexpr int kMapaCliente = 963150; // the client company's map in force
    // Professionals.
    static constexpr int kEngenheiro = 963201;  // in house, safety engineer
    static constexpr int kTecnico = 963202;     // in house, safety technician
    static constexpr int kTerceiro = 963203;    // not a user, environmental engineer
    static constexpr int kMedico = 963204;      // in house, physician
    static constexpr int kSemFormacao = 963205; // in house, no qualification

    static void SetUpTestSuite()
    {
        CadastrosServidor::SetUpTestSuite();
        clients::registraForms();
        riskmaps::registraForms();
        // The search dialog reaches only the modules the user's rights list:
        // the CNAE catalogue, the professionals and the risk maps.
        sql(QStringLiteral("INSERT INTO Usu_PerfMenus (ID_Usuario, ID_Menu, CA) VALUES (1, 1, 0), (1, 2, 0)"
                           " ON CONFLICT DO NOTHING"));
        sql(QStringLiteral("INSERT INTO Usu_PerfModulos (ID_Usuario, ID_Menu, ID_Modulo, CA, Consultar, Alterar, Incluir,"
                           " Excluir) VALUES (1, 1, 1, 0, 0, 0, 0, 0), (1, 1, 117, 0, 0, 0, 0, 0),"
                           " (1, 2, 301, 0, 0, 0, 0, 0) ON CONFLICT DO NOTHING"));
    }

    void SetUp() override
    {
        CadastrosServidor::SetUp();
        limpa();
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Nro_Docto, Cliente, Status)"
                           " VALUES (%1, 'Fundição Gama Ltda', 1, '11222333000181', 1, 0)")
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO Pess_Juridica (ID_Pessoa, ID_CNAE) SELECT %1, ID_CNAE FROM CNAE"
                           " WHERE Cod_CNAE = '2451200'")
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO Cli_Contratos (ID_Contrato, ID_Cliente, ID_Empresa) VALUES (%1, %3, 1),"
                           " (%2, %3, 1)")
                .arg(kContratoCliente)
                .arg(kContratoLocal)
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO Cli_AD (ID_Cliente, ID_Contrato, ID_MapRisco, eSocial) VALUES (%1, %2, %3, 0)")
                .arg(kCliente)
                .arg(kContratoCliente)
                .arg(kMapaCliente));
        sql(QStringLiteral("INSERT INTO Cli_Lotacoes (ID_Lotacao, ID_Cliente, Tipo_Lotacao, localAmb, Descricao, Status)"
                           " VALUES (%1, %2, 1, 1, 'Unidade Contagem', 0)")
                .arg(kLocal)
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO Cli_LotaSub (ID_Lotacao, Nro_Docto, ID_Contrato) VALUES (%1, '11222333000262', %2)")
                .arg(kLocal)
                .arg(kContratoLocal));
        const struct {
            int id;
            const char* nome;
            int usuario;
            const char* qualificacao; // a Prof_Cfg column set to 0 (yes); null: none
        } profissionais[] = {
            {kEngenheiro, "Eduardo Engenheiro", 2, "Eng_Seguranca"},
            {kTecnico, "Tânia Técnica", 2, "Tec_Seguranca"},
            {kTerceiro, "Otávio Consultor", 0, "Eng_Ambiental"},
            {kMedico, "Márcia Médica", 2, "Medico"},
            {kSemFormacao, "Sérgio Sem Formação", 2, nullptr},
        };
        for (const auto& p : profissionais) {
            sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Usuario, Profissional, Status)"
                               " VALUES (%1, '%2', 0, %3, 1, 0)")
                    .arg(p.id)
                    .arg(QString::fromUtf8(p.nome))
                    .arg(p.usuario));
            sql(QStringLiteral("INSERT INTO Prof_Cfg (ID_Profissional) VALUES (%1)").arg(p.id));
            if (p.qualificacao)
                sql(QStringLiteral("UPDATE Prof_Cfg SET %1 = 0 WHERE ID_Profissional = %2")
                        .arg(QString::fromLatin1(p.qualificacao))
                        .arg(p.id));
        }
        // The installation and the client report to eSocial.
        sql(QStringLiteral("UPDATE Vemo_Cfg SET gerEveSocial = 0, tpLevFatRiscos = 0, tpDocumentacao = 0"
                           " WHERE ID_Empresa = 1"));
        DataPacket cfg;
        cfg.fields = {FieldDef{"gerEveSocial", FieldType::SmallInt}, FieldDef{"tpLevFatRiscos", FieldType::SmallInt},
                      FieldDef{"tpDocumentacao", FieldType::SmallInt}};
        cfg.rows = {{0, 0, 0}};
        dm.CdsCfgConn->SetData(cfg);
        dm.CdsCli_Cfg->SetTag(0);
        dm.CdsCli_Cfg->Close();
        // The logged company's base document kinds and models.
        DataPacket empresa;
        empresa.fields = {FieldDef{"ID_Empresa", FieldType::Integer}, FieldDef{"Tipo_PPRA", FieldType::SmallInt},
                          FieldDef{"ID_FrmPPRABase", FieldType::SmallInt}, FieldDef{"ID_FrmPCMSOBase", FieldType::SmallInt}};
        empresa.rows = {{1, 1, 3, 2}};
        dm.CdsEmpConn->SetData(empresa);
    }

    void TearDown() override
    {
        sql(QStringLiteral("UPDATE Vemo_Cfg SET gerEveSocial = 1 WHERE ID_Empresa = 1"));
        CadastrosServidor::TearDown();
    }

    static void limpa()
    {
        const QString mapas = QStringLiteral("(SELECT ID_MapRisco FROM Cli_MapRiscos WHERE ID_Cliente = %1)").arg(kCliente);
        sql(QStringLiteral("DELETE FROM Cli_MRAd WHERE ID_MapRisco IN ") + mapas);
        sql(QStringLiteral("DELETE FROM Cli_RespPPRA WHERE ID_MapRisco IN ") + mapas);
        sql(QStringLiteral("DELETE FROM Cli_RespPCMSO WHERE ID_MapRisco IN ") + mapas);
        // The working tables go with their maps.
        sql(QStringLiteral("DELETE FROM Cli_MapRiscos WHERE ID_Cliente = %1").arg(kCliente));
        sql(QStringLiteral("DELETE FROM eSocial_Eventos WHERE ID_Cliente = %1").arg(kCliente));
        sql(QStringLiteral("DELETE FROM Cli_Cargos WHERE ID_Cliente = %1").arg(kCliente));
        sql(QStringLiteral("DELETE FROM Cli_Lotacoes WHERE ID_Cliente = %1").arg(kCliente));
        sql(QStringLiteral("DELETE FROM Cli_AD WHERE ID_Cliente = %1").arg(kCliente));
        sql(QStringLiteral("DELETE FROM Cli_Contratos WHERE ID_Cliente = %1").arg(kCliente));
        sql(QStringLiteral("DELETE FROM Pess_Juridica WHERE ID_Pessoa = %1").arg(kCliente));
        sql(QStringLiteral("DELETE FROM Prof_Cfg WHERE ID_Profissional BETWEEN %1 AND %2").arg(kEngenheiro).arg(kSemFormacao));
        sql(QStringLiteral("DELETE FROM Pessoas WHERE ID_Pessoa = %1 OR ID_Pessoa BETWEEN %2 AND %3")
                .arg(kCliente)
                .arg(kEngenheiro)
                .arg(kSemFormacao));
    }

    // The catalogues a risk's lists name (column of the item, column of its
    // text): the sources, the means of propagation, the routes of entry, the
    // health damages, the personal and the collective protections.
    static inline const char* const kCatalogosListasRisco[][3] = {
        {"Fon_Geradoras", "ID_FonGeradora", "Cli_MRFonGeradoras"},
        {"Mei_Propagacao", "ID_MeiPropagacao", "Cli_MRMeiPropagacao"},
        {"Via_Penetracao", "ID_ViaPenetracao", "Cli_MRViaPenetracao"},
        {"Pos_DanSaude", "ID_PosDanSaude", "Cli_MRPosDanSaude"},
        {"EPI", "ID_EPI", "Cli_MREPI"},
        {"EPC", "ID_EPC", "Cli_MREPC"},
    };

    // One row of each list of a risk that names a catalogue item (item, of
    // each catalogue, made here; the protections "Eficaz" 0) and an
    // illumination point "Bancada" at 300, on the risk of survey 0.
    static void listasDoRisco(int mapa, int lotacao, int cargo, int agente, int item)
    {
        const QString chaves = QStringLiteral("ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento");
        const QString risco = QStringLiteral("%1, %2, %3, %4, 0").arg(mapa).arg(lotacao).arg(cargo).arg(agente);
        for (const auto& c : kCatalogosListasRisco) {
            sql(QStringLiteral("INSERT INTO %1 (%2, Descricao) VALUES (%3, 'Item da cópia') ON CONFLICT DO NOTHING")
                    .arg(QLatin1String(c[0]), QLatin1String(c[1]))
                    .arg(item));
            const bool eficaz = QLatin1String(c[0]).startsWith(QLatin1String("EP"));
            sql(QStringLiteral("INSERT INTO %1 (%2, %3%4) VALUES (%5, %6%7)")
                    .arg(QLatin1String(c[2]), chaves, QLatin1String(c[1]),
                         eficaz ? QStringLiteral(", Eficaz") : QString(), risco)
                    .arg(item)
                    .arg(eficaz ? QStringLiteral(", 0") : QString()));
        }
        sql(QStringLiteral("INSERT INTO Cli_MRIluminamento (%1, Descricao, Nivel_Obtido) VALUES (%2, 'Bancada', 300)")
                .arg(chaves, risco));
    }

    // The catalogue items of listasDoRisco, once no map names them.
    static void limpaItensListas(int item)
    {
        for (const auto& c : kCatalogosListasRisco)
            sql(QStringLiteral("DELETE FROM %1 WHERE %2 = %3").arg(QLatin1String(c[0]), QLatin1String(c[1])).arg(item));
    }

    // The ids (in the column chave, sorted) a module's search over ds offers
    // for the text anywhere in the field, under the named filter.
    static QList<int> fIdsPesquisa(int modulo, ClientDataSet* ds, const QString& campo, const FiltroPesquisa& filtro,
                                   const QString& texto, const char* chave)
    {
        ds->Close();
        EXPECT_TRUE(fSetPesquisaModulo(qint16(modulo), campo, tpQualquerParte, filtro));
        ds->FetchParams();
        EXPECT_TRUE(fPesquisaServidor(ds));
        ds->ParamByName(QStringLiteral("Pesq_Valor")).value = texto;
        fAbrePaginas(ds, kLinhasPagina);
        QList<int> ids;
        for (ds->First(); !ds->Eof(); ds->Next())
            ids << ds->FieldByName(QString::fromLatin1(chave))->AsInteger();
        std::sort(ids.begin(), ids.end());
        ds->Close();
        return ids;
    }

    // A map row as the life cycle leaves it.
    static void mapa(int id, int local, int statusPPRA, int statusPCMSO)
    {
        sql(QStringLiteral("INSERT INTO Cli_MapRiscos (ID_MapRisco, ID_Cliente, ID_Local, ID_Empresa, Status,"
                           " Status_PPRA, Status_LTCAT, Status_PCMSO, Tipo_LevPPRA, PPRA_Terceirizado, tpDocumentacao)"
                           " VALUES (%1, %2, %3, 1, 0, %4, 0, %5, 0, 1, 0)")
                .arg(id)
                .arg(kCliente)
                .arg(local)
                .arg(statusPPRA)
                .arg(statusPCMSO));
        sql(QStringLiteral("INSERT INTO Cli_MRAd (ID_MapRisco) VALUES (%1)").arg(id));
    }

    // The site's "Fundição" environment with its "Forneiro" position, both on
    // the map (status 3).
    static void fundicaoComForneiro(int mapa, int local, int ambiente, int cargo)
    {
        sql(QStringLiteral("INSERT INTO Cli_Lotacoes (ID_Lotacao, ID_Cliente, Tipo_Lotacao, localAmb, Descricao, codAmb,"
                           " ID_Estabelecimento, Status) VALUES (%1, %2, 2, 1, 'Fundição', 'FUN', %3, 0)")
                .arg(ambiente)
                .arg(kCliente)
                .arg(local));
        sql(QStringLiteral("INSERT INTO Cli_Cargos (ID_Cargo, ID_Cliente, Descricao, Cod_Cargo, Status) VALUES"
                           " (%1, %2, 'Forneiro', 'F01', 0)")
                .arg(cargo)
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO Cli_MRLotacoes (ID_MapRisco, ID_Lotacao, Status) VALUES (%1, %2, 3)")
                .arg(mapa)
                .arg(ambiente));
        sql(QStringLiteral("INSERT INTO Cli_MRCargos (ID_MapRisco, ID_Lotacao, ID_Cargo, Status) VALUES (%1, %2, %3, 3)")
                .arg(mapa)
                .arg(ambiente)
                .arg(cargo));
    }

    // The client record open on the client (through the dispatcher), its
    // lists handed to fn.
    void comCliente(const std::function<void(TFrmCadClientes&, clients::TListasCliente&)>& fn)
    {
        DataPacket p;
        p.fields = {FieldDef{"ID_Pessoa", FieldType::Integer}, FieldDef{"Nome", FieldType::String, 100}};
        p.rows = {{kCliente, QStringLiteral("Fundição Gama Ltda")}};
        dm.CdsClientes->SetData(p);
        ClientDataSet* ds = dm.CdsClientes;
        ds->Close();
        pSetDMModulo(24, QStringLiteral("P.ID_Pessoa = %1").arg(kCliente), QString());
        ds->Open();
        ASSERT_EQ(ds->RecordCount(), 1);
        comForm<TFrmCadClientes>(24, acEditar, [&](TFrmCadClientes& f) {
            auto* listas = f.findChild<clients::TListasCliente*>();
            ASSERT_NE(listas, nullptr);
            fn(f, *listas);
        }, log);
    }

    // A page of the client record shown, every tab that holds it entered.
    static void entraPagina(QWidget* pagina) { fEntraPagina(pagina); }

    // The risk-map list of the establishment (0: the client company).
    static void entraMapas(clients::TListasCliente& l, int local) { fEntraMapas(l, local); }

    // An item of a lookup list chosen as the user does.
    static void escolhe(DBLookupComboBox* c, const QString& texto) { fEscolheComecando(c, texto); }

    // The map form opened by a list button (include or edit), fn while it
    // shows; a form left open is cancelled.
    void comMapa(QPushButton* botao, const std::function<void(TFrmCadCli_MapRiscos&)>& fn) { fNoMapa(log, botao, fn); }

    // From the main window listing the client: the client record opened
    // ("Editar") on the site's map list, fn run on its lists; naCliente,
    // when given, runs on the client record afterwards.
    template <class Principal>
    void naListaDeMapas(Principal& frm, int local, const std::function<void(clients::TListasCliente&)>& fn,
                        const std::function<void(QDialog*)>& naCliente = {})
    {
        bool visto = false;
        ModalScope modal([&](QDialog* d) {
            auto* c = dynamic_cast<TFrmCadClientes*>(d);
            if (!c)
                return int(mrCancel);
            auto* l = c->findChild<clients::TListasCliente*>();
            if (!l)
                return int(mrCancel);
            visto = true;
            entraMapas(*l, local);
            fn(*l);
            if (naCliente)
                naCliente(c);
            log.answer(mbYes);
            c->BtnCancelar->click();
            return c->result();
        });
        Guard([&] { frm.BtnIncluirClick(frm.BtnEditar); });
        ASSERT_TRUE(visto) << log.texts().join(u'|').toStdString();
    }

    // The same, the map edited from the list and fn run on its form.
    template <class Principal>
    void noMapaDoCliente(Principal& frm, int local, int mapa, const std::function<void(TFrmCadCli_MapRiscos&)>& fn,
                         const std::function<void(QDialog*)>& naCliente = {})
    {
        naListaDeMapas(
            frm, local,
            [&](clients::TListasCliente& l) {
                EXPECT_TRUE(l.CdsCli_MapRiscos->Locate(QStringLiteral("ID_MapRisco"), mapa));
                comMapa(l.Mapas.BtnEditar, fn);
            },
            naCliente);
    }

    // The main window of a supervisor logged in (created with this id and
    // login), listing the client found by its name; empty when not found.
    std::unique_ptr<TFrmPrincipal> fPrincipalNoCliente(int id, const char* login)
    {
        fCriaSupervisor(id, QStringLiteral("Regina Segurança"), QString::fromLatin1(login), QStringLiteral("M4pas!"));
        RespostaLogin chefe;
        chefe.usuario = QString::fromLatin1(login);
        chefe.senha = QStringLiteral("M4pas!");
        auto frm = fIniciaPrograma(chefe);
        fEscolheEntrada(*frm, frm->LvCadastro, QStringLiteral("Clientes - Empresas"));
        frm->EdTextoPesquisa->setText(QStringLiteral("Fundição Gama"));
        Guard([&] { frm->BtnPesquisaClick(); });
        if (dm.CdsClientes->RecordCount() != 1)
            frm.reset();
        return frm;
    }

    // What an earlier run of a walk-through left of the client it included
    // by its CNPJ: the client, its settings, places, contracts and maps.
    static void removeClienteNovo(const QString& sCNPJ)
    {
        const QString cliente = QStringLiteral("(SELECT ID_Pessoa FROM Pessoas WHERE Nro_Docto = '%1')").arg(sCNPJ);
        const QString mapas = QStringLiteral("(SELECT ID_MapRisco FROM Cli_MapRiscos WHERE ID_Cliente IN %1)").arg(cliente);
        for (const char* t : {"Cli_MRAd", "Cli_RespPPRA", "Cli_RespPCMSO"})
            sql(QStringLiteral("DELETE FROM %1 WHERE ID_MapRisco IN ").arg(QString::fromLatin1(t)) + mapas);
        for (const char* t : {"Cli_MapRiscos", "Cli_Contratos", "Cli_Lotacoes", "Cli_AD", "Cli_Obs", "Cli_PPPCfg",
                              "Cli_Controle"})
            sql(QStringLiteral("DELETE FROM %1 WHERE ID_Cliente IN ").arg(QString::fromLatin1(t)) + cliente);
        for (const char* t : {"Pess_Juridica", "Pess_Obs"})
            sql(QStringLiteral("DELETE FROM %1 WHERE ID_Pessoa IN ").arg(QString::fromLatin1(t)) + cliente);
        sql(QStringLiteral("DELETE FROM Pessoas WHERE Nro_Docto = '%1'").arg(sCNPJ));
    }

    // A dialog's OK clicked: the dialog closes, else the messages it showed
    // are the failure's.
    void confirma(QDialog* f, QPushButton* ok) { fConfirmaJanela(log, f, ok); }

    // The answer to the main window's "Incluir" of a client: the person
    // pre-check with the CNPJ, then the new record given the values, the
    // CNAE code typed, its picture saved and confirmed (visto set).
    std::function<int(QDialog*)> fNovoCliente(const QString& sCNPJ, const QVariantMap& valores, const QString& sCNAE,
                                              const char* sPasta, bool& visto)
    {
        return fNovoClienteResposta(log, sCNPJ, valores, sCNAE, sPasta, visto);
    }

    // The establishment's first map saved by "Elaborar PPRA" from its list
    // (ListaMapasSupport.h). Whether the map was shown.
    bool fElaboraPPRANovoMapa(clients::TListasCliente& l, int local, const char* sPasta,
                              const std::function<void(TFrmCadCli_MapRiscos&)>& antes = {},
                              const std::function<void(TFrmCadCli_MapRiscos&)>& depois = {})
    {
        return vemo::test::fElaboraPPRANovoMapa(log, l, local, sPasta, antes, depois);
    }

    // The programme's editor of the map, opened by the map form's button on
    // its page (the client record from the main window, the map from the
    // site's list); fn runs in it, then the editor closes.
    template <class Principal>
    void noEditorDoMapa(Principal& frm, int local, int mapa, QWidget* TFrmCadCli_MapRiscos::*pagina,
                        QPushButton* TFrmCadCli_MapRiscos::*botao, const std::function<void(TFrmCadCli_MRPPRA&)>& fn)
    {
        bool visto = false;
        noMapaDoCliente(frm, local, mapa, [&](TFrmCadCli_MapRiscos& m) {
            m.PgcMap_Riscos->setCurrentWidget(m.*pagina);
            ModalScope editor([&](QDialog* e) {
                auto* f = dynamic_cast<TFrmCadCli_MRPPRA*>(e);
                if (!f)
                    return int(mrCancel);
                visto = true;
                fn(*f);
                f->done(mrOk);
                return f->result();
            });
            log.clear();
            (m.*botao)->click();
        });
        ASSERT_TRUE(visto) << log.texts().join(u'|').toStdString();
    }

    // Logs another user in on the data module's connection (the suite's user
    // is logged in again by the next test's SetUp): a user of kind 2 whose
    // rights on the risk maps are these (0 yes, 1 no).
    void entraComo(int id, const char* login, int consultar, int alterar, int incluir, int excluir)
    {
        sql(QStringLiteral("DELETE FROM Usu_PerfModulos WHERE ID_Usuario = %1").arg(id));
        sql(QStringLiteral("DELETE FROM Usu_PerfMenus WHERE ID_Usuario = %1").arg(id));
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Usuario, Status) VALUES (%1, '%2', 2, 0)"
                           " ON CONFLICT DO NOTHING").arg(id).arg(QString::fromLatin1(login)));
        sql(QStringLiteral("INSERT INTO Usu_Cfg (ID_Usuario, Usuario, Senha_Expira, Lemb_Contratos, Deve_AltSenha)"
                           " VALUES (%1, '%2', 1, 1, 1) ON CONFLICT DO NOTHING").arg(id).arg(QString::fromLatin1(login)));
        sql(QStringLiteral("INSERT INTO Usu_Senhas (ID_Usuario, Senha_Hash) VALUES (%1, '%2') ON CONFLICT DO NOTHING")
                .arg(id)
                .arg(server::fHashSenha(QStringLiteral("m4pas"))));
        sql(QStringLiteral("INSERT INTO Usu_Ad (ID_Usuario) VALUES (%1) ON CONFLICT DO NOTHING").arg(id));
        sql(QStringLiteral("INSERT INTO Usu_Empresas (ID_Usuario, ID_Empresa, Status) VALUES (%1, 1, 0)"
                           " ON CONFLICT DO NOTHING").arg(id));
        sql(QStringLiteral("INSERT INTO Usu_PerfMenus (ID_Usuario, ID_Menu, CA) VALUES (%1, 2, 0)").arg(id));
        sql(QStringLiteral("INSERT INTO Usu_PerfModulos (ID_Usuario, ID_Menu, ID_Modulo, CA, Consultar, Alterar, Incluir,"
                           " Excluir) VALUES (%1, 2, 301, 0, %2, %3, %4, %5)")
                .arg(id)
                .arg(consultar)
                .arg(alterar)
                .arg(incluir)
                .arg(excluir));
        QString sessao;
        DataPacket p = TDMUsuariosClient(dm.SQLConn)
                           .fLogin_Usuario(QString::fromLatin1(login), QStringLiteral("m4pas"), sessao)
                           .decode();
        ASSERT_FALSE(sessao.isEmpty());
        dm.SQLConn->SetSessionToken(sessao);
        ASSERT_EQ(p.rows.size(), 1u);
        logado(id, 2);
    }
};

} // namespace vemo::test
