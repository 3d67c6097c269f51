#pragma once
// TFrmCadCli_MRLotacoes: one work environment of a map described in the
// elaboration editor: its building data, four photos ("LT" + environment +
// "_0n.jpg" in the map's folder), the safety control measures of the whole
// environment (MR_Nivel 2), the medical recommendations of the PCMSO and the
// link to its S-1060 event. The editor creates it, binds DsLinha to its
// environment list positioned on the row, hands itself and its context
// (pAbreSobre), shows it modally (1 saved, 2 cancelled) and releases it.
// "Confirmar" saves the environment row and its extra row in one
// transaction. The S-1060 link is the server's (fVinculaS1060): the client's
// environment takes the state of the event as stored.

#include "UEstruturaMapa.h"

#include <array>

class QComboBox;
class QGroupBox;

namespace vemo {

class DBCheckBox;
class DBLookupComboBox;
class DBMemo;
class DBRadioGroup;

class TFrmCadCli_MRLotacoes : public TFrmEstruturaMapa {
    Q_OBJECT
public:
    explicit TFrmCadCli_MRLotacoes(QWidget* parent = nullptr);

    QWidget* TbsGeral;
    DBEdit* DBEdID_Lotacao;
    DBEdit* DBEdcodAmb;
    DBEdit* DBEdDsc_Amb;
    DBRadioGroup* DBRgpStatus;
    DBEdit* DBEdPosicao;
    QComboBox* CmbLevantamento;
    DBCheckBox* DBCkbOpc_Adendo;
    DBEdit* DBEdcodGHE;
    QLineEdit* EdUsu_Cad;
    QLineEdit* EdDta_Cad;
    QGroupBox* GrbAmbiente;
    // The six building lookups, in the order of fCatalogosConstrucao, with
    // their lists and "Cadastro" links.
    std::array<DBLookupComboBox*, 6> DBLkpCmbConstrucao{};
    std::array<ClientDataSet*, 6> CdsConstrucao{};
    std::array<QLabel*, 6> LbCadConstrucao{};
    DBEdit* DBEdArea;
    DBEdit* DBEdPeDireito;
    DBMemo* DBMemoCompl_Ambiente;
    QWidget* TbsRecomendacoes;
    DBMemo* DBMemoRec_PCMSO;
    QLabel* LbPesqRec_PCMSO;
    QWidget* TbsS1060;
    DBGrid* DBGrideSocial_Eventos;
    QPushButton* BtnIneSocial_Eventos;
    QPushButton* BtnEdeSocial_Eventos;

    // "Cadastro" of building catalogue i.
    void LbCadClick(int i);
    void LbPesqRec_PCMSOClick();
    void CmbLevantamentoChange(int iItem);
    void pEvento(bool bIncluir);
    void pHabEventos();

protected:
    QString fArquivoFoto(int n) const override;
    riskmaps::DestinoMedida fDestinoMedida() const override;
    QString fTextoMestre() const override;
    QString fIDMestre() const override;
    QString fDscMestre() const override;
    bool fMedidaEditavel() const override;
    void pSalva() override;

    void FormShow() override;
    void FormClose() override;

private:
    void pMontaGeral();
    void pEntraPagina();
    void pAplicaEditavel();
    void pCaixaDesativar();
    void pCarregaConstrucao(int i, bool bLista);
    bool m_medidasVistas = false;
    bool m_eventosVistos = false;
};

} // namespace vemo
