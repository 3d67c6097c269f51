#pragma once
// TFrmeSocial_Eventos: the editor of one eSocial event row, through which
// every record form that gives rise to an event creates, views, cancels,
// rectifies, excludes or resends it. Nothing here builds or sends XML: the
// transmission component picks the rows up.
//
// The opener's contract: Tag of the event dataset 0; to create, Tag 1 and a
// row appended with the context ids, the source row's keys and codEvento;
// to view, the dataset on the row in browse. Optionally the editor's
// DseSocial_Eventos pointed at a dataset of the opener's own on the same
// provider. The Tag of LbID: the source row's current event id (0 none);
// the hint of LbnrReciboRetif: that event's receipt when the opener keeps
// it. Shown modally; on OK the dataset's Tag says 1 a new row was stored, 2
// an existing one was changed, 0 nothing was stored.

#include "UeSocial_EventosRegras.h"

#include "platform/ui/FormBase.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vemo {

class ClientDataSet;
class DataSource;
class DBCheckBox;
class DBEdit;
class DBMemo;

class TFrmeSocial_Eventos : public FormBase {
    Q_OBJECT
public:
    explicit TFrmeSocial_Eventos(QWidget* parent = nullptr);

    DataSource* DseSocial_Eventos; // TDM1.CdseSocial_Eventos unless the opener
                                   // points it elsewhere
    ClientDataSet* CdseSocial_EventosAd;
    DataSource* DseSocial_EventosAd;
    QLabel* LbID;
    QLabel* LbnrReciboRetif;
    QLabel* LbReciboObrig; // the red asterisk of a required receipt
    QList<QRadioButton*> RdgtpOperacao;
    DBCheckBox* CkbRetificacao; // indRetif: 2 ticked, 1 cleared
    DBCheckBox* CkbCancelado;   // Situacao: 2 ticked, 1 cleared
    QComboBox* CmbStatus;
    DBEdit* DBEdnrReciboRetif;
    DBMemo* DBMemoObs_Retificacao;
    QLineEdit* EdcodEvento;
    QLineEdit* EdID_EveSocial;
    QLineEdit* EdId;
    QLineEdit* EdnrRecibo;
    QLineEdit* EdRespostaEvento;
    QLineEdit* EdID_LoteEvento;
    QLineEdit* EdprotocoloEnvio;
    QLineEdit* EdGeracao;
    QLineEdit* EdAmb_eSocial;
    QLineEdit* EdAppGeracao;
    QLineEdit* EdRespostaLote;
    QLineEdit* EdTransmissor;
    QLineEdit* EdUsu_Cad;
    QLineEdit* EdDta_Cad;
    QLabel* LbEvento_XML;     // "Lote Enviado"
    QLabel* LbProtocolo_XML;  // "Protocolo de Envio"
    QLabel* LbRetorno_XML;    // "Retorno de Processamento"
    QPushButton* BtnReenviar; // "Reenviar Evento"
    QPushButton* BtnOk;       // "&Confirmar"
    QPushButton* BtnCancelar; // "C&ancelar"

    ClientDataSet* Evento() const;
    // The editor holds a stored event (its Tag 1).
    bool Existente() const;

    void RdgtpOperacaoClick(int iIndice);
    void CkbRetificacaoClick();
    void BtnOkClick();
    void BtnReenviarClick();
    void pAbreXML(employees::DocumentoXML d);

protected:
    void FormShow() override;
    bool FormCloseQuery() override;
    void FormClose() override;

private:
    void pMostra();
    void pEstados();
    void pPreencheRecibo();
    int fInteiro(const char* sCampo) const;

    employees::ReciboAnterior m_recibo;
    int m_statusCarregado = 0;
    bool m_fechando = false;
};

} // namespace vemo
